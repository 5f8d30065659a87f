// Raw file operations on an open file handle.
//
// These move exactly the number of bytes asked for and report everything else as failure:
// a short read (end of file) or a short write is false, a failed seek is 0xFFFFFFFF.
// Positions and sizes are 32-bit; files of 4 GiB or more are outside the design, and a
// position that does not fit 32 bits is a failed seek. Nothing is thrown or logged.
//
// Sharing: the handle from FileOpen takes no advisory lock, so other processes may read and
// write the file at the same time (the engine always asks for both kinds of sharing).
//
// Opening, closing, writing, flushing and truncating go through FileSystem::Current(), so a
// test can record or fail them; errno tells why a call failed.
#pragma once

#include <cstdint>

// A file descriptor of our own type, so that the handle cannot be mixed up with an integer.
// It does not close itself: FileClose does.
struct FileHandle {
    int fd = -1;
    bool IsValid() const { return fd >= 0; }
};

inline constexpr uint32_t kFileSeekFailed = 0xFFFFFFFF;

// Sharing flags of FileOpen.
enum FileShare : unsigned { shareRead = 1, shareWrite = 2 };

enum class SeekMethod { fromBegin, fromCurrent, fromEnd };

// Opens an existing file for reading and writing; an invalid handle on failure. The file is
// never created. shareMode is accepted for the callers' sake; POSIX has no mandatory sharing.
FileHandle FileOpen(const char* path, unsigned shareMode);

// Closes the handle and makes it invalid; false if it was invalid or close failed.
bool FileClose(FileHandle& handle);

// True only when exactly count bytes were read from the current position.
bool FileRead(FileHandle handle, void* buffer, uint32_t count);

// True only when exactly count bytes were written at the current position.
bool FileWrite(FileHandle handle, const void* buffer, uint32_t count);

// The same at a given position, leaving the handle's position alone.
bool FileReadAt(FileHandle handle, void* buffer, uint32_t count, uint64_t position);
bool FileWriteAt(FileHandle handle, const void* buffer, uint32_t count, uint64_t position);

// Makes the file's data and size durable (fdatasync); false on failure.
bool FileFlush(FileHandle handle);

// Cuts the file to size bytes (or extends it with zero bytes); false on failure.
bool FileTruncate(FileHandle handle, uint64_t size);

// The low 32 bits of the file's size; 0 for an invalid handle.
uint32_t FileGetSize(FileHandle handle);

// Each returns the new position, or kFileSeekFailed.
uint32_t FileSeekToBegin(FileHandle handle);
uint32_t FileSeekToEnd(FileHandle handle);
uint32_t FileSeek(FileHandle handle, int32_t distance, SeekMethod method);
