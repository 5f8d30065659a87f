#include "dbf/file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

FileSystem& System() {
    static FileSystem system;
    return system;
}

FileSystem*& InPlace() {
    static FileSystem* current = &System();
    return current;
}

}  // namespace

int FileSystem::Open(const char* path, int flags, mode_t mode) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int FileSystem::Close(int fd) {
    // Linux releases the descriptor even when close reports EINTR, so it is never retried.
    return ::close(fd);
}

ssize_t FileSystem::Write(int fd, const void* data, size_t count) {
    return ::write(fd, data, count);
}

ssize_t FileSystem::WriteAt(int fd, const void* data, size_t count, uint64_t position) {
    return ::pwrite(fd, data, count, static_cast<off_t>(position));
}

int FileSystem::Flush(int fd) {
    return ::fdatasync(fd);
}

int FileSystem::Truncate(int fd, uint64_t size) {
    return ::ftruncate(fd, static_cast<off_t>(size));
}

int FileSystem::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}

int FileSystem::Remove(const char* path) {
    return ::unlink(path);
}

int FileSystem::FlushFolder(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    errno = error;
    return result;
}

FileSystem& FileSystem::Current() {
    return *InPlace();
}

FileSystem* FileSystem::Replace(FileSystem* fileSystem) {
    FileSystem* previous = InPlace();
    InPlace() = fileSystem != nullptr ? fileSystem : &System();
    return previous;
}
