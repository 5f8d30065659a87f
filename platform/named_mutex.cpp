#include "platform/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "session/instance_lock.h"

struct platform::KernelObject {
    int fd;
};

namespace {

thread_local DWORD t_lastError = ERROR_SUCCESS;

HANDLE Fail(DWORD error) {
    t_lastError = error;
    return nullptr;
}

}  // namespace

HANDLE CreateMutex(void*, BOOL, const char* name) {
    if (name == nullptr || !session::IsInstanceName(name)) {
        return Fail(ERROR_INVALID_NAME);
    }
    const std::string path = session::InstanceLockPath(name);
    if (path.empty()) {
        return Fail(ERROR_ACCESS_DENIED);
    }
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
