#include "interchange/import_plan.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "dbf/bytes.h"

namespace interchange {

namespace {

// A store in the file: record (4 bytes), the flags to set and to clear (1 byte each), the
// text's length (4 bytes), the text.
constexpr size_t kHeaderSize = 10;
constexpr size_t kLengthAt = 6;

}  // namespace

ImportPlan::ImportPlan() : m_pFile(std::tmpfile()) {
    if (m_pFile == nullptr) {
        Fail("cannot be created");
    }
}

ImportPlan::~ImportPlan() {
    if (m_pFile != nullptr) {
        std::fclose(m_pFile);
    }
}

bool ImportPlan::Fail(const char* what) {
    // A failed call of the C library sets errno and the stream's error mark; running out of
    // bytes sets neither.
    const bool failedCall = m_pFile == nullptr || std::ferror(m_pFile) != 0;
    if (m_strError.empty()) {
        m_strError = std::string("the temporary file of the import's plan ") + what +
                     (failedCall ? std::string(": ") + std::strerror(errno) : std::string());
    }
    return false;
}

bool ImportPlan::Add(const Store& store, uint64_t& at) {
    if (!m_strError.empty()) {
        return false;
    }
    uint8_t header[kHeaderSize];
    StoreU32(header, store.record);
    header[4] = store.setFlags;
    header[5] = store.clearFlags;
    StoreU32(header + kLengthAt, static_cast<uint32_t>(store.text.size()));
    if (std::fwrite(header, 1, sizeof header, m_pFile) != sizeof header ||
        std::fwrite(store.text.data(), 1, store.text.size(), m_pFile) != store.text.size()) {
        return Fail("cannot be written");
    }
    at = m_nSize + kLengthAt;
    m_nSize += sizeof header + store.text.size();
    ++m_nCount;
    return true;
}

bool ImportPlan::TextAt(uint64_t at, std::string& text) {
    if (!m_strError.empty()) {
        return false;
    }
    if (std::fflush(m_pFile) != 0) {
        return Fail("cannot be written");
    }
    const int fd = fileno(m_pFile);
    uint8_t length[4];
    if (at + sizeof length > m_nSize ||
        ::pread(fd, length, sizeof length, static_cast<off_t>(at)) != sizeof length ||
        at + sizeof length + LoadU32(length) > m_nSize) {
        return Fail("cannot be read");
    }
    text.resize(LoadU32(length));
    if (!text.empty() && ::pread(fd, text.data(), text.size(), static_cast<off_t>(at + 4)) !=
                             static_cast<ssize_t>(text.size())) {
        return Fail("cannot be read");
    }
    return true;
}

bool ImportPlan::Rewind() {
    m_nRead = 0;
    if (!m_strError.empty()) {
        return false;
    }
    return std::fflush(m_pFile) == 0 && std::fseek(m_pFile, 0, SEEK_SET) == 0
               ? true
               : Fail("cannot be read");
}

bool ImportPlan::Next(Store& store) {
    if (!m_strError.empty() || m_nRead == m_nCount) {
        return false;
    }
    uint8_t header[kHeaderSize];
    if (std::fread(header, 1, sizeof header, m_pFile) != sizeof header) {
        return Fail("cannot be read");
    }
    store.record = LoadU32(header);
    store.setFlags = header[4];
    store.clearFlags = header[5];
    const uint32_t length = LoadU32(header + kLengthAt);
    if (length > m_nSize) {
        return Fail("cannot be read");
    }
    store.text.resize(length);
    if (std::fread(store.text.data(), 1, length, m_pFile) != length) {
        return Fail("cannot be read");
    }
    ++m_nRead;
    return true;
}

}  // namespace interchange
