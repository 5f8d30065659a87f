// The start from the desktop's launcher, `norvexdb-editor --user-database`: the editor opens the
// user's database folder. That is the folder last chosen in the first-start dialog, else the
// user's data folder $XDG_DATA_HOME/norvexdb ($HOME/.local/share/norvexdb without
// XDG_DATA_HOME). When it holds no database (no folder DB/ in it, or no such folder), the
// first-start dialog (first_start_dlg.h) asks the translator to write the demo database there,
// to choose another folder, or to quit; a folder that dialog ends on is remembered in the
// application's settings for the next start.
#pragma once

#include <string>

#include "tools/norvexdb-demo/demo_database.h"

class CWinApp;

// The command-line option of this start.
inline constexpr const char* kUserDatabaseOption = "--user-database";

// Whether folder (in the file system's own encoding) holds a database folder DB/.
bool HoldsDatabase(const std::string& folder);

// The folder a start from the launcher opens, in the file system's own encoding.
std::string UserDatabaseFolder(const CWinApp& app);

// Makes the user's database folder the current one, after the first-start dialog when it holds
// no database (sources: where that dialog's demo database takes its texts from). False when the
// translator quit instead, or the folder cannot be entered (said in a message box).
bool EnterUserDatabaseFolder(CWinApp& app, const DemoSources& sources = {});
