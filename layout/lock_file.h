// LockFile: the database's lock and its change counter, the file DB/norvexdb.lock.
//
// One writer at a time. A program that writes the database (the editor, a writing command of
// norvexdb) holds a write lock on the file for as long as it has the database open: an
// open-file-description lock (fcntl F_OFD_SETLK) that the system drops when the holder's
// descriptor goes, however the process ends, so a lock of a process that died is free. The
// holder writes who it is into the file, so that a writer kept out can say why. Readers take
// no lock: they can always read, and a reader never holds up a writer.
//
// The change counter lets readers see every change whole. The writer makes it odd before the
// first byte of a change reaches a file of the database and even again once every byte of it
// is in place (or put back); readers map the file read-only and read a record, or a whole set,
// between two loads of the counter, starting again when the counter was odd or moved. Writes
// to the files and loads of their mappings meet in one page cache, so what a reader reads
// between two equal even counts is exactly what the writer left at that count.
//
// The file is made by the first writer and never removed (removing a lock file would let two
// processes lock two different files of one name). A reader of a database whose lock file is
// missing reads without a counter and looks for the file again now and then, since a writer
// may make it at any time.
//
// Layout: bytes 0-7 "NXLOCK01"; 8-15 the change counter, a native 64-bit integer (the file is
// shared between processes of one machine, never moved to another); 16-63 who holds the write
// lock, text ending with a zero byte, left as it was when the holder ended.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

namespace layout {

// The lock file of a database folder ("DB/norvexdb.lock" for "DB").
std::string LockFilePath(const std::string& folder);

class LockFile {
public:
    LockFile() = default;
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    ~LockFile();

    enum class Result {
        acquired,  // the write lock is held
        held,      // another process holds it; Holder() says who
        failed,    // the file cannot be made, opened or mapped; errno tells why
    };

    // Takes the write lock of the folder's lock file, making the file when it is missing, and
    // records holder ("the editor", "norvexdb import") and this process in it. Waits up to
    // wait for another holder to let go.
    Result Acquire(const std::string& folder, const std::string& holder,
                   std::chrono::milliseconds wait);
    // Opens the folder's lock file for reading the counter. False only when the file exists
    // and cannot be opened or mapped (errno tells why); a missing file is no failure.
    bool OpenForReading(const std::string& folder);
    // Lets go of the file (and of the write lock, when held).
    void Release();

    bool IsWriter() const { return m_bWriter; }
    // Who holds the write lock, as the holder recorded it ("the editor (process 4711)"), when
    // Acquire answered held; what the file last recorded otherwise.
    const std::string& Holder() const { return m_strHolder; }
    // Whether a process (this one included) holds the write lock now.
    bool IsHeld() const;

    // The writer's side, only while the lock is held: the counter made odd when it is even
    // (a change begins), and even when it is odd (every byte of the change is in place). The
    // odd count of a writer that ended in the middle of a change stays odd until a writer has
    // undone the change and ends it.
    void BeginChange();
    void EndChange();

    // The readers' side, which several threads may use at once. A moment at which no change is
    // under way: the counter when it is even, or the odd counter of a writer that ended in the
    // middle of a change (interrupted then tells so, and the files hold what the crash left). Waits
    // while a live writer is in the middle of a change.
    struct Moment {
        uint64_t count = 0;
        bool interrupted = false;
    };
    Moment WaitForQuiet() const;
    // Whether nothing was changed since moment (WaitForQuiet).
    bool Unchanged(const Moment& moment) const;

private:
    uint64_t Count() const;
    // Adds one to the counter unless it is of parity already (only the writer writes it).
    void MoveCounterTo(uint64_t parity);
    // For a reader without a file: opens it once it exists, at most every few milliseconds.
    void LookForFile() const;
    bool OpenAndMap(bool writable) const;
    void ReadHolder();

    std::string m_strFolder;
    // Opened by a reader's look for the file too, under m_lookLock.
    mutable int m_hFile = -1;
    mutable std::atomic<uint8_t*> m_pView{nullptr};
    bool m_bWriter = false;
    // A reader without a file looks for it again now and then.
    mutable std::mutex m_lookLock;
    mutable std::chrono::steady_clock::time_point m_lastLook;
    std::string m_strHolder;
};

// The lock this process holds for writing the database folder, whose counter counts the
// changes made there; null when it holds none.
LockFile* HeldLockOf(const std::string& folder);

// A change under way in a database folder for as long as the object lives: the counter of the
// lock this process holds for the folder odd meanwhile (nothing when it holds none).
class ChangeUnderWay {
public:
    explicit ChangeUnderWay(const std::string& folder) : m_pLock(HeldLockOf(folder)) {
        if (m_pLock != nullptr) {
            m_pLock->BeginChange();
        }
    }
    ~ChangeUnderWay() {
        if (m_pLock != nullptr) {
            m_pLock->EndChange();
        }
    }
    ChangeUnderWay(const ChangeUnderWay&) = delete;
    ChangeUnderWay& operator=(const ChangeUnderWay&) = delete;

private:
    LockFile* m_pLock;
};

}  // namespace layout
