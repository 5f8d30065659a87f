// CFolderPickerDialog: the desktop's dialog for choosing a folder, waiting over its owner (the
// parent given, else the application's main window), which is disabled meanwhile, while the
// program's other windows go on painting. The end of the session closes it unanswered.
//
// Paths are in the file system's own encoding (as the command line gives them), not CP1251;
// the title is CP1251, as every text of the program.
//
// The dialogs go through the FolderPickerService in place: the desktop's, or a test's (see
// test_seams.h), which answers without showing anything.
#pragma once

#include <optional>
#include <string>

#include "platform/types.h"

class CWnd;

class CFolderPickerDialog {
public:
    // folder: where the dialog opens (empty: the home folder); title null: the application's
    // name.
    explicit CFolderPickerDialog(std::string folder = {}, const char* title = nullptr,
                                 CWnd* parent = nullptr);

    // IDOK when a folder was chosen, IDCANCEL when none was or the session ended first.
    INT_PTR DoModal();
    // The folder chosen; empty unless DoModal returned IDOK.
    const std::string& GetFolderPath() const { return m_strChosen; }

private:
    std::string m_strFolder;
    std::string m_strTitle;
    CWnd* m_pParentWnd;
    std::string m_strChosen;
};

struct FolderPickerRequest {
    HWND owner;          // may be null
    std::string title;   // CP1251
    std::string folder;  // where the dialog opens; empty: the home folder
};

class FolderPickerService {
public:
    virtual ~FolderPickerService() = default;
    // The folder chosen, or nullopt when none was (or the session ended first).
    virtual std::optional<std::string> Pick(const FolderPickerRequest& request) = 0;

    static FolderPickerService& Current();
    // Puts service in place of the one in use (null: the desktop's) and returns that one.
    static FolderPickerService* Replace(FolderPickerService* service);
};
