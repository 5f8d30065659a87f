// EditorLock: the editor's single-instance lock, taken by a program that writes the database
// so that it never writes while the editor has the database open, and the editor does not
// start while it writes. The editor holds an advisory lock (flock) on "RovuruMutext.lock" in
// the user's runtime folder: $XDG_RUNTIME_DIR when it is an absolute path, else the folder
// norvexdb-<uid> (mode 0700, owned by the user) in the temporary folder. This is the same
// file the windowing layer's named mutex locks; the lock ends with the process however it
// ends.
#pragma once

#include <string>

namespace interchange {

class EditorLock {
public:
    enum class State {
        Held,             // this object holds the lock until it is destroyed
        HeldByEditor,     // another process (the editor) holds it
        NoRuntimeFolder,  // the lock file cannot be made: nobody can hold it
    };

    EditorLock() = default;
    ~EditorLock();
    EditorLock(const EditorLock&) = delete;
    EditorLock& operator=(const EditorLock&) = delete;

    State Take();
    // The lock file's path, for messages; empty when there is no runtime folder.
    static std::string LockPath();

private:
    int m_fd = -1;
};

}  // namespace interchange
