// CFirstStartDlg: the dialog of a start from the desktop's launcher that finds no database in
// the user's database folder (template IDD_FIRST_START). It says what a database folder is,
// which folder the launcher opens and what that folder lacks, and offers three ways on:
//
// - "Записать демонстрационную базу" writes the demo database into the folder with the writer
//   of norvexdb-demo, creating the folder when it is missing. The writing runs beside the
//   window (it goes on painting, with a progress bar) while the buttons wait; the new DB/
//   appears whole or not at all, and never replaces one that is there. Written, the dialog
//   ends with IDOK; a failure is told in a box and the dialog stays.
// - "Выбрать другую папку..." opens the folder dialog. A folder that holds a database ends the
//   dialog with IDOK; one without becomes the folder the dialog is about.
// - "Выйти", Escape and the close button end the dialog with IDCANCEL (not while the demo
//   database is being written).
#pragma once

#include <string>

#include "platform/dialog.h"
#include "tools/norvexdb-demo/demo_database.h"

class CFirstStartDlg : public CDialog {
public:
    // folder: the user's database folder, in the file system's own encoding; sources: where
    // the demo database's texts come from.
    explicit CFirstStartDlg(std::string folder, DemoSources sources = {}, CWnd* parent = nullptr);

    // The folder the dialog ended on: the one it began with, or one chosen in it.
    const std::string& GetFolder() const { return m_strFolder; }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnWriteDemo();
    void OnChooseFolder();

    DECLARE_MESSAGE_MAP()

private:
    // The folder's name and what it lacks, in the dialog's texts.
    void ShowFolder();
    void EnableChoices(BOOL enable);

    std::string m_strFolder;
    DemoSources m_sources;
    bool m_bWriting = false;
};
