#include "layout/lock_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>

#include "dbf/file_system.h"

namespace layout {

namespace {

constexpr const char* kLockName = "norvexdb.lock";
constexpr char kMagic[8] = {'N', 'X', 'L', 'O', 'C', 'K', '0', '1'};
constexpr size_t kCounterAt = 8;
constexpr size_t kHolderAt = 16;
constexpr size_t kFileSize = 64;
constexpr auto kPoll = std::chrono::milliseconds(1);
// A writer in the middle of a change for longer than this is asked whether it still lives.
constexpr auto kLivenessAfter = std::chrono::milliseconds(20);
constexpr auto kLookEvery = std::chrono::milliseconds(50);

struct flock WholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return lock;
}

// Whether the lock of fd could not be taken because another description holds it.
bool IsHeldElsewhere(int error) {
    return error == EAGAIN || error == EACCES;
}

// The locks this process holds for writing, by folder.
class HeldLocks {
public:
    void Add(const std::string& folder, LockFile* lock) {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_locks[Key(folder)] = lock;
    }
    void Remove(const LockFile* lock) {
        std::lock_guard<std::mutex> guard(m_mutex);
        std::erase_if(m_locks, [lock](const auto& entry) { return entry.second == lock; });
    }
    LockFile* Find(const std::string& folder) {
        std::lock_guard<std::mutex> guard(m_mutex);
        const auto it = m_locks.find(Key(folder));
        return it == m_locks.end() ? nullptr : it->second;
    }

private:
    // One key for every spelling of a folder.
    static std::string Key(const std::string& folder) {
        std::error_code error;
        const std::filesystem::path path = std::filesystem::weakly_canonical(folder, error);
        return error ? std::filesystem::absolute(folder).lexically_normal().string()
                     : path.string();
    }

    std::mutex m_mutex;
    std::map<std::string, LockFile*> m_locks;
};

HeldLocks& Held() {
    static HeldLocks locks;
    return locks;
}

}  // namespace

LockFile* HeldLockOf(const std::string& folder) {
    return Held().Find(folder);
}

std::string LockFilePath(const std::string& folder) {
    return folder + '/' + kLockName;
}

LockFile::~LockFile() {
    Release();
}

bool LockFile::OpenAndMap(bool writable) const {
    const std::string path = LockFilePath(m_strFolder);
    const int fd = writable ? ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)
                            : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && writable && static_cast<size_t>(st.st_size) < kFileSize) {
        // A new file: its magic, a counter of 0 and no holder.
        uint8_t image[kFileSize] = {};
        std::memcpy(image, kMagic, sizeof kMagic);
        ok = FileSystem::Current().WriteAt(fd, image, sizeof image, 0) ==
             static_cast<ssize_t>(sizeof image);
        st.st_size = kFileSize;
    }
    void* view = MAP_FAILED;
    if (ok && static_cast<size_t>(st.st_size) >= kFileSize) {
        view = ::mmap(nullptr, kFileSize, writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED,
                      fd, 0);
    }
    if (view == MAP_FAILED) {
        // A reader of a file cut short by hand reads without a counter.
        const int error = errno;
        ::close(fd);
        errno = error;
        return !writable && ok;
    }
    m_hFile = fd;
    m_pView.store(static_cast<uint8_t*>(view), std::memory_order_release);
    return true;
}

LockFile::Result LockFile::Acquire(const std::string& folder, const std::string& holder,
                                   std::chrono::milliseconds wait) {
    Release();
    m_strFolder = folder;
    if (!OpenAndMap(true)) {
        return Result::failed;
    }
    const auto until = std::chrono::steady_clock::now() + wait;
    struct flock lock = WholeFile(F_WRLCK);
    while (::fcntl(m_hFile, F_OFD_SETLK, &lock) != 0) {
        const int error = errno;
        if (!IsHeldElsewhere(error)) {
            Release();
            errno = error;
            return Result::failed;
        }
        if (std::chrono::steady_clock::now() >= until) {
            ReadHolder();
            Release();
            return Result::held;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    m_bWriter = true;
    Held().Add(folder, this);
    m_strHolder = holder + " (process " + std::to_string(::getpid()) + ")";
    char text[kFileSize - kHolderAt] = {};
    std::strncpy(text, m_strHolder.c_str(), sizeof text - 1);
    // Who holds the lock only helps a writer kept out to say why: its write is not looked at.
    [[maybe_unused]] const ssize_t written =
        FileSystem::Current().WriteAt(m_hFile, text, sizeof text, kHolderAt);
    return Result::acquired;
}

bool LockFile::OpenForReading(const std::string& folder) {
    Release();
    m_strFolder = folder;
    m_lastLook = std::chrono::steady_clock::now();
    if (OpenAndMap(false)) {
        return true;
    }
    return errno == ENOENT;
}

void LockFile::Release() {
    if (uint8_t* view = m_pView.exchange(nullptr)) {
        ::munmap(view, kFileSize);
    }
    if (m_hFile >= 0) {
        // Closing the descriptor drops its lock.
        ::close(m_hFile);
        m_hFile = -1;
    }
    if (m_bWriter) {
        Held().Remove(this);
    }
    m_bWriter = false;
}

void LockFile::ReadHolder() {
    const uint8_t* view = m_pView.load(std::memory_order_acquire);
    if (view == nullptr) {
        return;
    }
    const char* text = reinterpret_cast<const char*>(view + kHolderAt);
    m_strHolder.assign(text, strnlen(text, kFileSize - kHolderAt));
    if (m_strHolder.empty()) {
        m_strHolder = "another program";
    }
}

bool LockFile::IsHeld() const {
    if (m_bWriter) {
        return true;
    }
    std::lock_guard<std::mutex> guard(m_lookLock);
    if (m_hFile < 0) {
        return false;
    }
    struct flock lock = WholeFile(F_WRLCK);
    return ::fcntl(m_hFile, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

uint64_t LockFile::Count() const {
    uint8_t* view = m_pView.load(std::memory_order_acquire);
    if (view == nullptr) {
        LookForFile();
        view = m_pView.load(std::memory_order_acquire);
        if (view == nullptr) {
            return 0;
        }
    }
    return __atomic_load_n(reinterpret_cast<const uint64_t*>(view + kCounterAt), __ATOMIC_ACQUIRE);
}

void LockFile::LookForFile() const {
    if (m_bWriter || m_strFolder.empty()) {
        return;
    }
    std::lock_guard<std::mutex> guard(m_lookLock);
    const auto now = std::chrono::steady_clock::now();
    if (m_pView.load() != nullptr || now - m_lastLook < kLookEvery) {
        return;
    }
    m_lastLook = now;
    // The file appeared since: from now on the counter counts.
    OpenAndMap(false);
}

void LockFile::BeginChange() {
    MoveCounterTo(1);
}

void LockFile::EndChange() {
    MoveCounterTo(0);
}

void LockFile::MoveCounterTo(uint64_t parity) {
    uint8_t* view = m_pView.load();
    if (!m_bWriter || view == nullptr) {
        return;
    }
    auto* counter = reinterpret_cast<uint64_t*>(view + kCounterAt);
    if (__atomic_load_n(counter, __ATOMIC_RELAXED) % 2 != parity) {
        __atomic_fetch_add(counter, 1, __ATOMIC_SEQ_CST);
    }
}

LockFile::Moment LockFile::WaitForQuiet() const {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const uint64_t count = Count();
        if (count % 2 == 0) {
            return {count, false};
        }
        if (std::chrono::steady_clock::now() - start >= kLivenessAfter && !IsHeld()) {
            return {count, true};
        }
        std::this_thread::sleep_for(kPoll);
    }
}

bool LockFile::Unchanged(const Moment& moment) const {
    std::atomic_thread_fence(std::memory_order_acquire);
    return Count() == moment.count;
}

}  // namespace layout
