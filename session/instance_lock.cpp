#include "session/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace session {

namespace {

// A folder of ours only: created with mode 0700 if missing, and refused unless it is a real
// folder (no symbolic link) that this user owns and nobody else may enter.
bool IsPrivateFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 077) == 0;
}

// The user's runtime folder, or empty when there is none to use.
std::string RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        return runtime;
    }
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error) {
        return {};
    }
    const std::string folder = (temp / ("norvexdb-" + std::to_string(getuid()))).string();
    return IsPrivateFolder(folder) ? folder : std::string();
}

}  // namespace

bool IsInstanceName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

std::string InstanceLockPath(std::string_view name) {
    if (!IsInstanceName(name)) {
        return {};
    }
    const std::string folder = RuntimeFolder();
    return folder.empty() ? std::string() : folder + "/" + std::string(name) + ".lock";
}

InstanceLock::~InstanceLock() {
    if (m_hFile >= 0) {
        close(m_hFile);
    }
}

InstanceLock::State InstanceLock::Acquire(std::string_view name) {
    if (m_hFile >= 0) {
        return State::held;
    }
    m_strPath = InstanceLockPath(name);
    if (m_strPath.empty()) {
        errno = ENOENT;
        return State::unavailable;
    }
    const int fd = open(m_strPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return State::unavailable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool elsewhere = errno == EWOULDBLOCK;
        close(fd);
        return elsewhere ? State::heldElsewhere : State::unavailable;
    }
    m_hFile = fd;
    return State::held;
}

}  // namespace session
