#include "dbf/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

FileHandle FileOpen(const char* path, unsigned /*shareMode*/) {
    FileHandle handle;
    if (path == nullptr || *path == '\0') {
        return handle;
    }
    do {
        handle.fd = ::open(path, O_RDWR | O_CLOEXEC);
    } while (handle.fd < 0 && errno == EINTR);
    return handle;
}

bool FileClose(FileHandle& handle) {
    if (!handle.IsValid()) {
        return false;
    }
    const int fd = handle.fd;
    handle.fd = -1;
    // Linux releases the descriptor even when close reports EINTR, so it is never retried.
    return ::close(fd) == 0;
}

namespace {

// Moves count bytes with transfer (read or write) until all are moved; false on an error or
// when the file gives or takes no more.
template <class Byte, class Transfer>
bool TransferExactly(FileHandle handle, Byte* bytes, uint32_t count, Transfer transfer) {
    if (!handle.IsValid()) {
        return false;
    }
    uint32_t done = 0;
    while (done < count) {
        const ssize_t n = transfer(handle.fd, bytes + done, count - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<uint32_t>(n);
    }
    return true;
}

}  // namespace

bool FileRead(FileHandle handle, void* buffer, uint32_t count) {
    return TransferExactly(handle, static_cast<char*>(buffer), count, ::read);
}

bool FileWrite(FileHandle handle, const void* buffer, uint32_t count) {
    return TransferExactly(handle, static_cast<const char*>(buffer), count, ::write);
}

uint32_t FileGetSize(FileHandle handle) {
    struct stat st {};
    if (!handle.IsValid() || ::fstat(handle.fd, &st) != 0) {
        return 0;
    }
    return static_cast<uint32_t>(static_cast<uint64_t>(st.st_size));
}

uint32_t FileSeek(FileHandle handle, int32_t distance, SeekMethod method) {
    if (!handle.IsValid()) {
        return kFileSeekFailed;
    }
    int whence = SEEK_SET;
    if (method == SeekMethod::fromCurrent) {
        whence = SEEK_CUR;
    } else if (method == SeekMethod::fromEnd) {
        whence = SEEK_END;
    }
    const off_t position = ::lseek(handle.fd, distance, whence);
    if (position < 0 || position >= static_cast<off_t>(kFileSeekFailed)) {
        return kFileSeekFailed;
    }
    return static_cast<uint32_t>(position);
}

uint32_t FileSeekToBegin(FileHandle handle) {
    return FileSeek(handle, 0, SeekMethod::fromBegin);
}

uint32_t FileSeekToEnd(FileHandle handle) {
    return FileSeek(handle, 0, SeekMethod::fromEnd);
}
