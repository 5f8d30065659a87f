// RecordingFileSystem: a FileSystem for tests that records every call that changes a file, in
// order, and can make one chosen call fail with a chosen error. While it lives it is the file
// system in use (FileSystem::Replace); the calls it lets through do their real work.
//
// Recorded writes carry their file, position and bytes, so that a test can build the files a
// crash after any prefix of the calls would leave (CrashStates, below).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dbf/file_system.h"

struct FileOperation {
    enum Kind { kOpen, kWrite, kFlush, kTruncate, kRename, kRemove, kFlushFolder, kClose };
    Kind kind;
    std::string path;                 // the file (kRename: its old name; kFlushFolder: the folder)
    std::string target = {};          // kRename: the new name
    uint64_t position = 0;            // kWrite
    std::vector<uint8_t> bytes = {};  // kWrite: what reached the file
    uint64_t size = 0;                // kTruncate
    bool created = false;             // kOpen: the open made the file
};

class RecordingFileSystem final : public FileSystem {
public:
    RecordingFileSystem();
    ~RecordingFileSystem() override;

    // The call that would be recorded as operation number index (from 0) fails with error
    // instead, changing nothing; closes never fail.
    void FailAt(size_t index, int error);
    const std::vector<FileOperation>& Operations() const { return m_operations; }

    int Open(const char* path, int flags, mode_t mode) override;
    int Close(int fd) override;
    ssize_t Write(int fd, const void* data, size_t count) override;
    ssize_t WriteAt(int fd, const void* data, size_t count, uint64_t position) override;
    int Flush(int fd) override;
    int Truncate(int fd, uint64_t size) override;
    int Rename(const char* from, const char* to) override;
    int Remove(const char* path) override;
    int FlushFolder(const char* path) override;

private:
    // Whether the next call is the one to fail (errno is then set).
    bool Fails();
    std::string PathOf(int fd) const;

    FileSystem* m_previous;
    std::vector<FileOperation> m_operations;
    std::map<int, std::string> m_paths;
    size_t m_failAt = SIZE_MAX;
    int m_error = 0;
    size_t m_calls = 0;
};

// The contents of the files of a folder, by name.
using FolderImage = std::map<std::string, std::vector<uint8_t>>;
FolderImage ReadFolder(const std::string& folder);
void WriteFolder(const std::string& folder, const FolderImage& image);

// Every state that a crash or power cut could leave a folder in, given its image before a
// recorded run of operations on files of that folder: for each prefix of the operations, and
// for each subset of the writes, truncations and name changes that no flush had made durable
// by then, the files with exactly that subset lost. Files are named by their paths' last
// component. Prefixes with more than maxPending such operations are skipped whole.
std::vector<FolderImage> CrashStates(const FolderImage& before,
                                     const std::vector<FileOperation>& operations,
                                     size_t maxPending = 12);
