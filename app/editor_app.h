// CEditorApp: the application object. It makes sure only one copy of the program runs in a
// user's session (the named mutex "RovuruMutext"; a second copy ends at once and shows
// nothing), goes to the database's folder when one is given (`norvexdb-editor [FOLDER]`; else
// the database is DB/ of the current folder) or to the user's database folder for the
// launcher's start (`norvexdb-editor --user-database`, user_database.h), undoes a change of the
// database that a crash interrupted (and says so), and runs the main window modally; the
// program's whole life is that window's loop.
#pragma once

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
    // Undoes an interrupted change left in DB/'s journal, telling the translator in a message
    // box; false, after saying why, when it cannot be undone and the database must stay shut.
    bool RollBackInterruptedChange();

    // Whatever CreateMutex returned (null on failure); INVALID_HANDLE_VALUE once released.
    HANDLE m_hMutex = nullptr;
};
