#include "layout/database_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace layout {

namespace {

// Why path cannot be mapped read-only; no failure when nothing speaks against it.
// minimumSize: the fewest bytes the file must hold.
ReadFailure Obstacle(const std::string& path, uint64_t minimumSize, const char* tooShort) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return {path, errno == ENOENT ? "is missing" : std::strerror(errno)};
    }
    if (!S_ISREG(st.st_mode)) {
        return {path, "is not a file"};
    }
    if (st.st_size == 0) {
        return {path, "is empty"};
    }
    if (static_cast<uint64_t>(st.st_size) < minimumSize) {
        return {path, tooShort};
    }
    return {};
}

// A path below root; below the current folder it stays relative, as the editor names it.
std::string Below(const std::string& root, const std::string& relative) {
    return root == "." ? relative : root + '/' + relative;
}

}  // namespace

int SetIndex(char letter) {
    for (int set = 0; set < kTableSetCount; ++set) {
        if (letter == SetLetter(set) || letter == SetLetter(set) - 'A' + 'a') {
            return set;
        }
    }
    return -1;
}

char SetLetter(int set) {
    return kTableSets[set].comboItem[0];
}

std::string DatabaseFolder(const std::string& root) {
    return Below(root, kDbFolder);
}

TableFiles FilesOf(const std::string& root, const TableSpec& spec) {
    const auto resolved = [&](const char* relative) {
        return *relative == '\0' ? std::string() : ResolvePath(Below(root, relative).c_str());
    };
    return TableFiles{resolved(spec.dbf), resolved(spec.dbv)};
}

SetFiles SetFilesOf(const std::string& root, int set) {
    const TableSet& tables = kTableSets[set];
    return SetFiles{FilesOf(root, tables.english), FilesOf(root, tables.russian),
                    FilesOf(root, tables.link), FilesOf(root, tables.mapper)};
}

std::string FileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

ReadFailure OpenReadOnly(CDbfTable& table, const TableFiles& files) {
    const bool hasStore = !files.dbv.empty();
    if (ReadFailure failure = Obstacle(files.dbf, 1, "")) {
        return failure;
    }
    if (hasStore) {
        if (ReadFailure failure = Obstacle(files.dbv, dbf_format::kTextHeaderSize,
                                           "is shorter than its 8-byte header")) {
            return failure;
        }
    }
    errno = 0;
    if (!table.Open(files.dbf.c_str(), hasStore ? files.dbv.c_str() : nullptr, modeMapRead,
                    hasStore ? modeMapRead : modeNone)) {
        return {files.dbf, std::string("cannot be opened: ") +
                               (errno != 0 ? std::strerror(errno) : "refused by the engine")};
    }
    return {};
}

}  // namespace layout
