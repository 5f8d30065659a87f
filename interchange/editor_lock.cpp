#include "interchange/editor_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace interchange {

namespace {

constexpr const char* kLockName = "RovuruMutext.lock";

// A folder of the user's own: made with mode 0700 when missing, and refused unless it is a
// real folder (no symbolic link) that this user owns and nobody else may enter.
bool IsPrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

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
    const std::string folder = (temp / ("norvexdb-" + std::to_string(::getuid()))).string();
    return IsPrivateFolder(folder) ? folder : std::string();
}

}  // namespace

std::string EditorLock::LockPath() {
    const std::string folder = RuntimeFolder();
    return folder.empty() ? folder : folder + "/" + kLockName;
}

EditorLock::State EditorLock::Take() {
    const std::string path = LockPath();
    const int fd =
        path.empty() ? -1 : ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return State::NoRuntimeFolder;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return State::HeldByEditor;
    }
    m_fd = fd;
    return State::Held;
}

EditorLock::~EditorLock() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

}  // namespace interchange
