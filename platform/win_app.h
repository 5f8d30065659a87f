// CWinApp: the application object, and the process entry that runs it.
//
// The program defines exactly one object of a class derived from CWinApp, with static storage;
// its main() returns AfxWinMain(argc, argv), which starts the toolkit, calls InitInstance,
// runs the event loop only if InitInstance returned TRUE (until the loop is told to quit),
// then calls ExitInstance and returns its result as the exit code. Windows still open then are
// destroyed before the toolkit shuts down. Meanwhile the desktop's news reaches the windows
// as the broadcasts that shell.h lists (among them WM_ENDSESSION on SIGTERM and SIGINT, which
// ends every modal loop: a program whose life is its main window's DoModal then ends; one
// that runs the event loop ends it on WM_ENDSESSION itself).
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

class CWnd;

class CWinApp {
public:
    // appName null: the application's name is the executable's file name without extension.
    explicit CWinApp(const char* appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();  // the base returns TRUE
    virtual int ExitInstance();   // the base returns 0

    // The icon resource with this id in all its sizes, or null when there is none. Icons are
    // shared and live until the process ends.
    HICON LoadIcon(UINT id) const;

    // The application's settings, kept between runs in a file of the user's configuration
    // folder ($XDG_CONFIG_HOME/norvexdb/NAME.ini, NAME the application's name), by section and
    // entry. Values are kept byte for byte (a path stays in the file system's own encoding).
    // GetProfileString gives defaultValue for an entry never written; WriteProfileString is
    // FALSE when the file cannot be written.
    std::string GetProfileString(const char* section, const char* entry,
                                 const char* defaultValue = "") const;
    BOOL WriteProfileString(const char* section, const char* entry, const char* value);

    // The wait cursor shows from the first Begin to the matching End; an End without a Begin
    // does nothing.
    void BeginWaitCursor();
    void EndWaitCursor();
    int WaitCursorDepth() const { return m_nWaitCursorDepth; }

    CWnd* m_pMainWnd = nullptr;  // cleared when that window is destroyed
    const char* m_pszAppName;
    // The command line's arguments after the program's name, once the toolkit has taken out
    // its own (such as -platform); set before InitInstance.
    std::vector<std::string> m_arguments;

private:
    int m_nWaitCursorDepth = 0;
};

// The application object, or null before it is constructed.
CWinApp* AfxGetApp();
// The application's name (CP1251).
const char* AfxGetAppName();
int AfxWinMain(int argc, char** argv);
