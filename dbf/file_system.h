// FileSystem: the system calls through which the engine and the database's write protocol open,
// change, flush, rename and remove files.
//
// The program uses the operating system's calls as they are (this base class). Tests put a
// FileSystem of their own in place with Replace, to record the sequence of writes and flushes
// or to make a chosen call fail, and the code above never knows the difference. Reads and
// mappings do not pass through here: they change nothing.
//
// Every call reports failure as the system call does (-1, or a short count) and leaves errno
// set. The program is single-threaded; Replace is not meant to race with the calls.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

class FileSystem {
public:
    FileSystem() = default;
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;
    virtual ~FileSystem() = default;

    // open(2): a descriptor, or -1.
    virtual int Open(const char* path, int flags, mode_t mode);
    // close(2).
    virtual int Close(int fd);
    // write(2) at the descriptor's position: the bytes written, or -1.
    virtual ssize_t Write(int fd, const void* data, size_t count);
    // pwrite(2): the bytes written at position, or -1.
    virtual ssize_t WriteAt(int fd, const void* data, size_t count, uint64_t position);
    // fdatasync(2): the file's data and size reach the disk.
    virtual int Flush(int fd);
    // ftruncate(2).
    virtual int Truncate(int fd, uint64_t size);
    // rename(2).
    virtual int Rename(const char* from, const char* to);
    // unlink(2).
    virtual int Remove(const char* path);
    // fsync(2) of a folder: the names made, renamed or removed in it reach the disk.
    virtual int FlushFolder(const char* path);

    // The file system in use: the operating system's unless a test replaced it.
    static FileSystem& Current();
    // Puts fileSystem in place of the one in use (null: the operating system's) and returns
    // the one it replaces.
    static FileSystem* Replace(FileSystem* fileSystem);
};
