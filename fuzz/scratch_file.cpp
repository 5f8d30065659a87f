#include "fuzz/scratch_file.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "fuzz/two_file_input.h"

ScratchFile::ScratchFile(const char* stem) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) {
        return;
    }
    std::string pattern = (folder / (std::string("norvex-fuzz-") + stem + "-XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd >= 0) {
        ::close(fd);
        m_strPath = pattern;
    }
}

ScratchFile::~ScratchFile() {
    if (!m_strPath.empty()) {
        ::unlink(m_strPath.c_str());
    }
}

bool ScratchFile::Write(const uint8_t* data, size_t size) const {
    if (m_strPath.empty()) {
        return false;
    }
    const int fd = ::open(m_strPath.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    return ::close(fd) == 0 && done == size;
}

bool WriteTwoFileInput(const uint8_t* data, size_t size, const ScratchFile& table,
                       const ScratchFile& store) {
    const TwoFileInput input = SplitTwoFileInput(data, size);
    return table.Write(input.table, input.tableSize) && store.Write(input.store, input.storeSize);
}
