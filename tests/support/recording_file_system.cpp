#include "tests/support/recording_file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

RecordingFileSystem::RecordingFileSystem() : m_previous(FileSystem::Replace(this)) {}

RecordingFileSystem::~RecordingFileSystem() {
    FileSystem::Replace(m_previous);
}

void RecordingFileSystem::FailAt(size_t index, int error) {
    m_failAt = index;
    m_error = error;
}

bool RecordingFileSystem::Fails() {
    if (m_calls++ != m_failAt) {
        return false;
    }
    errno = m_error;
    return true;
}

// A descriptor opened before the recorder took over is named by the system, relative to the
// current folder as the program names its files.
std::string RecordingFileSystem::PathOf(int fd) const {
    const auto it = m_paths.find(fd);
    if (it != m_paths.end()) {
        return it->second;
    }
    std::error_code error;
    const std::filesystem::path path =
        std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
    return error ? std::string()
                 : path.lexically_relative(std::filesystem::current_path()).string();
}

int RecordingFileSystem::Open(const char* path, int flags, mode_t mode) {
    const bool existed = ::access(path, F_OK) == 0;
    if (Fails()) {
        return -1;
    }
    const int fd = FileSystem::Open(path, flags, mode);
    if (fd >= 0) {
        m_paths[fd] = path;
        FileOperation operation{FileOperation::kOpen, path};
        operation.created = !existed;
        m_operations.push_back(operation);
    }
    return fd;
}

int RecordingFileSystem::Close(int fd) {
    m_operations.push_back({FileOperation::kClose, PathOf(fd)});
    m_paths.erase(fd);
    return FileSystem::Close(fd);
}

ssize_t RecordingFileSystem::Write(int fd, const void* data, size_t count) {
    const off_t position = ::lseek(fd, 0, SEEK_CUR);
    if (position < 0) {
        return -1;
    }
    const ssize_t written = WriteAt(fd, data, count, static_cast<uint64_t>(position));
    if (written > 0) {
        ::lseek(fd, written, SEEK_CUR);
    }
    return written;
}

ssize_t RecordingFileSystem::WriteAt(int fd, const void* data, size_t count, uint64_t position) {
    if (Fails()) {
        return -1;
    }
    const ssize_t written = FileSystem::WriteAt(fd, data, count, position);
    if (written > 0) {
        FileOperation operation{FileOperation::kWrite, PathOf(fd)};
        operation.position = position;
        const auto* bytes = static_cast<const uint8_t*>(data);
        operation.bytes.assign(bytes, bytes + written);
        m_operations.push_back(std::move(operation));
    }
    return written;
}

int RecordingFileSystem::Flush(int fd) {
    if (Fails()) {
        return -1;
    }
    m_operations.push_back({FileOperation::kFlush, PathOf(fd)});
    return FileSystem::Flush(fd);
}

int RecordingFileSystem::Truncate(int fd, uint64_t size) {
    if (Fails()) {
        return -1;
    }
    FileOperation operation{FileOperation::kTruncate, PathOf(fd)};
    operation.size = size;
    m_operations.push_back(operation);
    return FileSystem::Truncate(fd, size);
}

int RecordingFileSystem::Rename(const char* from, const char* to) {
    if (Fails()) {
        return -1;
    }
    FileOperation operation{FileOperation::kRename, from};
    operation.target = to;
    m_operations.push_back(operation);
    return FileSystem::Rename(from, to);
}

int RecordingFileSystem::Remove(const char* path) {
    if (Fails()) {
        return -1;
    }
    m_operations.push_back({FileOperation::kRemove, path});
    return FileSystem::Remove(path);
}

int RecordingFileSystem::FlushFolder(const char* path) {
    if (Fails()) {
        return -1;
    }
    m_operations.push_back({FileOperation::kFlushFolder, path});
    return FileSystem::FlushFolder(path);
}

FolderImage ReadFolder(const std::string& folder) {
    FolderImage image;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            image[entry.path().filename().string()] =
                std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
        }
    }
    return image;
}

void WriteFolder(const std::string& folder, const FolderImage& image) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : image) {
        std::ofstream out(std::filesystem::path(folder) / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            throw std::runtime_error("cannot write " + name);
        }
    }
}

namespace {

std::string NameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

bool IsNameChange(const FileOperation& operation) {
    return (operation.kind == FileOperation::kOpen && operation.created) ||
           operation.kind == FileOperation::kRemove || operation.kind == FileOperation::kRename;
}

bool IsContentChange(const FileOperation& operation) {
    return operation.kind == FileOperation::kWrite || operation.kind == FileOperation::kTruncate;
}

void Apply(FolderImage& image, const FileOperation& operation) {
    const std::string name = NameOf(operation.path);
    switch (operation.kind) {
        case FileOperation::kOpen:
            if (operation.created) {
                image.try_emplace(name);
            }
            break;
        case FileOperation::kWrite:
            if (auto it = image.find(name); it != image.end()) {
                std::vector<uint8_t>& bytes = it->second;
                const size_t end = operation.position + operation.bytes.size();
                bytes.resize(std::max(bytes.size(), end));
                std::copy(operation.bytes.begin(), operation.bytes.end(),
                          bytes.begin() + static_cast<ptrdiff_t>(operation.position));
            }
            break;
        case FileOperation::kTruncate:
            if (auto it = image.find(name); it != image.end()) {
                it->second.resize(operation.size);
            }
            break;
        case FileOperation::kRemove:
            image.erase(name);
            break;
        case FileOperation::kRename:
            if (auto it = image.find(name); it != image.end()) {
                std::vector<uint8_t> bytes = std::move(it->second);
                image.erase(it);
                image[NameOf(operation.target)] = std::move(bytes);
            }
            break;
        default:
            break;
    }
}

// The operations among the first count that no flush had made durable by then.
std::vector<size_t> Pending(const std::vector<FileOperation>& operations, size_t count) {
    std::vector<size_t> pending;
    for (size_t i = 0; i < count; ++i) {
        const FileOperation& operation = operations[i];
        if (operation.kind == FileOperation::kFlush) {
            std::erase_if(pending, [&](size_t j) {
                return IsContentChange(operations[j]) && operations[j].path == operation.path;
            });
        } else if (operation.kind == FileOperation::kFlushFolder) {
            std::erase_if(pending, [&](size_t j) { return IsNameChange(operations[j]); });
        } else if (IsContentChange(operation) || IsNameChange(operation)) {
            pending.push_back(i);
        }
    }
    return pending;
}

}  // namespace

std::vector<FolderImage> CrashStates(const FolderImage& before,
                                     const std::vector<FileOperation>& operations,
                                     size_t maxPending) {
    std::set<FolderImage> states;
    for (size_t count = 0; count <= operations.size(); ++count) {
        const std::vector<size_t> pending = Pending(operations, count);
        if (pending.size() > maxPending) {
            continue;
        }
        for (uint64_t lost = 0; lost < (uint64_t{1} << pending.size()); ++lost) {
            FolderImage image = before;
            size_t next = 0;
            for (size_t i = 0; i < count; ++i) {
                const bool isPending = next < pending.size() && pending[next] == i;
                if (!(isPending && ((lost >> next) & 1))) {
                    Apply(image, operations[i]);
                }
                next += isPending ? 1 : 0;
            }
            states.insert(std::move(image));
        }
    }
    return {states.begin(), states.end()};
}
