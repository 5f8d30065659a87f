// CEditorApp: the application object. It makes sure only one copy of the program runs in a
// user's session (the named mutex "RovuruMutext"; a second copy ends at once and shows
// nothing), goes to the database's folder when one is given (`norvexdb-editor [FOLDER]`; else
// the database is DB/ of the current folder) or to the user's database folder for the
// launcher's start (`norvexdb-editor --user-database`, user_database.h), opens the database for
// writing (its lock keeps every other writer out while the program runs; a change or compact
// that a crash interrupted is put right, and the translator told), and runs the main window
// modally; the program's whole life is that window's loop.
#pragma once

#include <memory>

#include "layout/database.h"
#include "platform/named_mutex.h"
#include "platform/win_app.h"

class CEditorApp : public CWinApp {
public:
    CEditorApp();

    // Always FALSE: no event loop of the framework's own runs after the main window.
    BOOL InitInstance() override;
    // Releases the mutex; the base's result is the exit code.
    int ExitInstance() override;

    // The steps of start-up before the main window.
    // Makes the folder given on the command line the current one; false, after saying why
    // (and, for a folder without a database, naming the command that writes the demo database),
    // when it does not exist or holds no DB/, or when more than a folder was given. With
    // --user-database, the user's database folder, through the first-start dialog when it
    // holds no database; false when the translator quits there.
    bool EnterDatabaseFolder();
    // Opens DB/ for writing: its lock taken, an interrupted change undone (the translator told
    // in a message box). False, after saying why, when another program has the database open
    // for writing or what a crash interrupted cannot be put right.
    bool OpenDatabase();

    // Whatever CreateMutex returned (null on failure); INVALID_HANDLE_VALUE once released.
    HANDLE m_hMutex = nullptr;
    // The database while the program runs; closed (its lock let go) when the window is.
    std::unique_ptr<layout::Database> m_pDatabase;
};
