// The files of a database: a database lives in the folder DB/ of a root folder (the editor's
// current directory), and its paths are resolved as the editor resolves them. Programs open a
// database through layout::Database (layout/database.h), which opens tables with
// OpenReadOnly below; compact opens its own new files with it too. Nothing here writes.
#pragma once

#include <string>

#include "dbf/dbf_table.h"
#include "layout/db_layout.h"

namespace layout {

// The set named by a letter of "MUV" (either case), as the editor's combo box orders them;
// -1 for any other letter.
int SetIndex(char letter);
// The letter of set 0 to 2.
char SetLetter(int set);

// The database folder of a root folder: root/DB, or DB for the current folder ".".
std::string DatabaseFolder(const std::string& root);

// A table's files; dbv is empty for a table without a text store.
struct TableFiles {
    std::string dbf;
    std::string dbv;
};

// The files of a table of the layout under root, resolved as the editor resolves them (relative
// to the current folder, as the editor names them, for root ".").
TableFiles FilesOf(const std::string& root, const TableSpec& spec);

// The files of a table set.
struct SetFiles {
    TableFiles english;
    TableFiles russian;
    TableFiles link;
    TableFiles mapper;
};
SetFiles SetFilesOf(const std::string& root, int set);

// The last component of a path: the name a report gives a file by.
std::string FileName(const std::string& path);

// Why a file cannot be read: the file (its path) and a reason for a person; no failure when
// file is empty. busy: another program holds the file open for writing, so the file may well be
// sound but cannot be read now.
struct ReadFailure {
    std::string file;
    std::string reason;
    explicit operator bool() const { return !file.empty(); }
    // "DB/M_Link_10.dbf: is missing".
    std::string Describe() const { return file + ": " + reason; }
};

// Opens table read-only: its table file, and its text store when files.dbv is not empty, mapped
// read-only, without a lock (a writer may have the files open; see layout/database.h). On
// failure the table stays closed and the failure names the file and why: missing, not a file,
// empty, a store shorter than its 8-byte header, or the system's error.
ReadFailure OpenReadOnly(CDbfTable& table, const TableFiles& files);

}  // namespace layout
