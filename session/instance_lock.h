// Single-instance locks: one holder per name in a user's session, held as an advisory lock
// (flock) on the file <name>.lock in the user's runtime folder: $XDG_RUNTIME_DIR, else a folder
// norvexdb-<uid> of mode 0700 in the temporary folder ($TMPDIR or the system's). The system
// releases a lock when the process that holds it ends, however it ends.
//
// The windowing layer's named mutex takes these locks for the editor's single instance. They
// are the user's session's; the database has a lock of its own, in its folder
// (layout/lock_file.h), that keeps every other writer out.
#pragma once

#include <string>
#include <string_view>

namespace session {

// Whether name can name a lock: a plain file name (not empty, ".", ".." or with a '/').
bool IsInstanceName(std::string_view name);

// The lock file of name (a plain file name), in the runtime folder, which is created when
// missing; empty when there is no runtime folder to use or the name is not a plain file name.
std::string InstanceLockPath(std::string_view name);

// Holds the single-instance lock of a name for as long as it lives.
class InstanceLock {
public:
    enum class State { held, heldElsewhere, unavailable };

    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    // Takes the lock without waiting: held, heldElsewhere (another process or handle holds
    // it), or unavailable (no runtime folder, or the lock file cannot be opened; errno tells).
    // Once held, the lock stays held: a second call answers held.
    State Acquire(std::string_view name);
    const std::string& Path() const { return m_strPath; }

private:
    int m_hFile = -1;
    std::string m_strPath;
};

}  // namespace session
