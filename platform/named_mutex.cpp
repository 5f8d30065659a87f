#include "platform/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

struct platform::KernelObject {
    int fd;
};

namespace {

thread_local DWORD t_lastError = ERROR_SUCCESS;

bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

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

HANDLE Fail(DWORD error) {
    t_lastError = error;
    return nullptr;
}

}  // namespace

HANDLE CreateMutex(void*, BOOL, const char* name) {
    if (name == nullptr || !IsPlainFileName(name)) {
        return Fail(ERROR_INVALID_NAME);
    }
    const std::string folder = RuntimeFolder();
    if (folder.empty()) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    const std::string path = folder + "/" + name + ".lock";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        t_lastError = ERROR_SUCCESS;
    } else if (errno == EWOULDBLOCK) {
        t_lastError = ERROR_ALREADY_EXISTS;
    } else {
        close(fd);
        return Fail(ERROR_ACCESS_DENIED);
    }
    return new platform::KernelObject{fd};
}

BOOL CloseHandle(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        t_lastError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    close(handle->fd);
    delete handle;
    t_lastError = ERROR_SUCCESS;
    return TRUE;
}

DWORD GetLastError() {
    return t_lastError;
}
