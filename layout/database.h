// Database: the one way into a translation database, the folder DB/ of a root folder, for
// reading or for writing. The editor, every command of norvexdb, the quality checks and the
// exchange formats open a database here and nowhere else.
//
// Opening for writing takes the database's write lock (layout/lock_file.h), waiting for it as
// long as asked, and then, before anything reads a table, finishes a compact and undoes a
// change that a crash interrupted. When that cannot be done the open fails: nothing may be
// read or written on top of half a change. The lock is held until the object goes.
//
// Opening for reading takes no lock and never waits for a writer. When no writer has the
// database open, what a crash interrupted is put right first, as a writer would put it right
// (for the moment, under the write lock), unless the open is asked to leave it alone, as the
// integrity check is: it reports interrupted work instead (Interrupted()).
//
// Reading beside a writer: every read sees each change whole, as the window showed the
// database before the change or after it (the change counter of the lock file):
//   - ReadSet runs a pass over a whole set (a check, statistics, the quality checks) between
//     two quiet moments, and runs it again when a change came in meanwhile; when changes keep
//     coming, the pass runs over a private copy of the set's changing files, taken whole. The
//     pass must therefore have no effect but its result, and may run more than once.
//   - OpenSet and SetReader::Read read a set record by record (find, export, info): each
//     record with its texts, copied, as it stood at one moment.
// A writer's own reads need none of this: nothing changes the files but the writer.
//
// Tables are opened as the program has always opened them: for reading, every file mapped
// read-only (a Link store too, so that a set is read in place); for writing, the modes of the
// database's layout (db_layout.h). A damaged or missing file is a failure of its table,
// reported per table (OpenTable::failure), never a fault.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "dbf/dbf_table.h"
#include "layout/change.h"
#include "layout/database_files.h"
#include "layout/lock_file.h"

namespace layout {

enum class Access { read, write };

struct DatabaseOptions {
    Access access = Access::read;
    // Writing: who opens it, as a writer kept out is told ("the editor", "norvexdb import").
    std::string holder;
    // Writing: how long to wait for another writer to close the database.
    std::chrono::milliseconds wait{0};
    // Reading: put right what a crash interrupted when no writer has the database open. False
    // leaves it as it is and reports it (Interrupted()).
    bool recover = true;
};

// Why a database cannot be opened: what went wrong, the file (or folder), the system's error
// where there was one, and a reason for a person (in English, for the command line; the
// editor says it in its own words from the rest).
struct OpenError {
    enum class Kind {
        none,
        noFolder,        // root holds no folder DB/
        busy,            // another program has the database open for writing (reason: who)
        lock,            // the lock file cannot be made or locked
        compactPending,  // a compact that a crash interrupted cannot be finished
        changePending,   // a change that a crash interrupted cannot be undone
    };
    Kind kind = Kind::none;
    std::string file;
    std::string reason;
    int error = 0;  // errno, when a system call failed
    explicit operator bool() const { return kind != Kind::none; }
    std::string Describe() const { return file + ": " + reason; }
};

// What a crash left behind, as found when the database was opened.
struct InterruptedWork {
    bool change = false;   // a change waits in the journal to be undone
    bool compact = false;  // a compact waits to be finished
    explicit operator bool() const { return change || compact; }
};

// One table of a set, or the dictionary, as the database opened it.
struct OpenTable {
    TableFiles files;  // the files of the database, as reports name them
    CDbfTable table;
    ReadFailure failure;  // why the table is not open; none when it is

    bool IsOpen() const { return !failure; }
    std::string Name() const { return FileName(files.dbf); }
    std::string StoreName() const { return FileName(files.dbv); }
};

// The four tables of a table set. Owned by whoever opened them; closed when it goes.
struct SetTables {
    int set = 0;
    uint32_t savedPosition = 0;  // the Link table's saved position when it was opened
    OpenTable english;
    OpenTable russian;
    OpenTable link;
    OpenTable mapper;
    // Whether the English and Link tables, which every reader needs, are open.
    bool IsReadable() const { return english.IsOpen() && link.IsOpen(); }
    // The first of those two that is not open.
    const ReadFailure& Failure() const { return english.IsOpen() ? link.failure : english.failure; }
};

// What a read says when the writer ended in the middle of a change while a set was read.
ReadFailure WriterEndedFailure(const std::string& folder);

class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens root/DB as options say. Null, with error saying why, when the folder holds no
    // database, when a writing open finds another writer (busy, naming who), or when what a
    // crash interrupted cannot be put right.
    static std::unique_ptr<Database> Open(const std::string& root, const DatabaseOptions& options,
                                          OpenError& error);

    const std::string& Root() const { return m_strRoot; }
    const std::string& Folder() const { return m_strFolder; }
    bool IsWritable() const { return m_access == Access::write; }
    // What the open put right (a change undone, a compact finished), and what it found and
    // left for the integrity check to report.
    const InterruptedWork& Recovered() const { return m_recovered; }
    const InterruptedWork& Interrupted() const { return m_interrupted; }

    // Opens the tables of set (0 M, 1 U, 2 V) at a moment no change is under way, for reading
    // or (in a writing database) for writing. Each table that cannot be opened says why in its
    // failure.
    std::unique_ptr<SetTables> OpenSet(int set, Access access = Access::read) const;
    // Opens the dictionary (read-only whatever the access).
    std::unique_ptr<OpenTable> OpenDictionary() const;

    // Runs pass over set, opened for reading, as described above; the tables are closed when
    // it returns. A failure only when a writer ended in the middle of a change while the set
    // was read (the pass's result then means nothing).
    using SetPass = std::function<void(SetTables&)>;
    ReadFailure ReadSet(int set, const SetPass& pass) const;

    // The lock file, whose counter readers consult (SetReader) and writers count changes in.
    const LockFile& Lock() const { return m_lock; }

    // Closes a set opened for writing as the editor closes one: the headers of its tables
    // written back in one change of the journal, the Link table keeping the saved position it
    // had when opened, then the tables closed.
    WriteError CloseSet(SetTables& tables) const;
    // What a crash left behind now, when no writer has the database open (the integrity check
    // looks again after reading, since a writer may have ended in the meantime).
    InterruptedWork FindInterruptedWork() const;
    // Closes a writing database: removes the idle journal and lets go of the lock. What goes
    // wrong is returned, and the lock is let go of anyway. Called by the destructor when not
    // called before.
    WriteError Close();

private:
    Database(std::string root, Access access);
    OpenError TakeWriteLock(const DatabaseOptions& options);
    OpenError LockFailure(int error) const;
    OpenError PutRight(const DatabaseOptions& options);
    OpenError Recover(LockFile& writer);
    void OpenTables(SetTables& tables, Access access) const;
    std::unique_ptr<SetTables> Snapshot(int set) const;

    std::string m_strRoot;
    std::string m_strFolder;
    Access m_access;
    bool m_bRecover = true;
    LockFile m_lock;
    InterruptedWork m_recovered;
    InterruptedWork m_interrupted;
    bool m_bClosed = false;
};

}  // namespace layout
