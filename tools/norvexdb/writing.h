// What a command that writes the database does first, before it writes anything.
//
// WriteAccess takes the editor's single-instance lock and keeps it for its life, so that the
// editor neither runs now nor starts while the command writes (a copy started meanwhile ends
// at once, as a second copy does). Then it puts the database back in order as the editor does
// at its start: it finishes a compact that a crash interrupted and undoes a change that a crash
// interrupted, and says so on standard error. When it goes, it removes the journal the
// command's changes left holding none, as the editor does when it closes its tables.
#pragma once

#include <string>

#include "session/instance_lock.h"

class WriteAccess {
public:
    WriteAccess() = default;
    WriteAccess(const WriteAccess&) = delete;
    WriteAccess& operator=(const WriteAccess&) = delete;
    ~WriteAccess();

    // 0 when the database root/DB may be written; otherwise the exit status (output.h), after
    // printing why not: the editor runs, the lock cannot be taken, or the interrupted work
    // cannot be finished or undone.
    int Acquire(const std::string& root);

private:
    session::InstanceLock m_lock;
    std::string m_strFolder;  // the database folder, once it may be written
};
