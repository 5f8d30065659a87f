#include "dbf/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "dbf/file_system.h"

FileHandle FileOpen(const char* path, unsigned /*shareMode*/) {
    FileHandle handle;
    if (path != nullptr && *path != '\0') {
        handle.fd = FileSystem::Current().Open(path, O_RDWR, 0);
    }
    return handle;
}

bool FileClose(FileHandle& handle) {
    if (!handle.IsValid()) {
        return false;
    }
    const int fd = handle.fd;
    handle.fd = -1;
    return FileSystem::Current().Close(fd) == 0;
}

namespace {

// Moves count bytes with transfer(fd, bytes, count, done) until all are moved; false on an
// error or when the file gives or takes no more.
template <class Byte, class Transfer>
bool TransferExactly(FileHandle handle, Byte* bytes, uint32_t count, Transfer transfer) {
    if (!handle.IsValid()) {
        return false;
    }
    uint32_t done = 0;
    while (done < count) {
        const ssize_t n = transfer(handle.fd, bytes + done, count - done, done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = EIO;  // a file that takes or gives nothing more is an I/O failure
            }
            return false;
        }
        done += static_cast<uint32_t>(n);
    }
    return true;
}

}  // namespace

bool FileRead(FileHandle handle, void* buffer, uint32_t count) {
    return TransferExactly(
        handle, static_cast<char*>(buffer), count,
        [](int fd, char* bytes, uint32_t n, uint32_t) { return ::read(fd, bytes, n); });
}

bool FileWrite(FileHandle handle, const void* buffer, uint32_t count) {
    return TransferExactly(handle, static_cast<const char*>(buffer), count,
                           [](int fd, const char* bytes, uint32_t n, uint32_t) {
                               return FileSystem::Current().Write(fd, bytes, n);
                           });
}

bool FileReadAt(FileHandle handle, void* buffer, uint32_t count, uint64_t position) {
    return TransferExactly(handle, static_cast<char*>(buffer), count,
                           [position](int fd, char* bytes, uint32_t n, uint32_t done) {
                               return ::pread(fd, bytes, n, static_cast<off_t>(position + done));
                           });
}

bool FileWriteAt(FileHandle handle, const void* buffer, uint32_t count, uint64_t position) {
    return TransferExactly(handle, static_cast<const char*>(buffer), count,
                           [position](int fd, const char* bytes, uint32_t n, uint32_t done) {
                               return FileSystem::Current().WriteAt(fd, bytes, n, position + done);
                           });
}

bool FileFlush(FileHandle handle) {
    return handle.IsValid() && FileSystem::Current().Flush(handle.fd) == 0;
}

bool FileTruncate(FileHandle handle, uint64_t size) {
    return handle.IsValid() && FileSystem::Current().Truncate(handle.fd, size) == 0;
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
