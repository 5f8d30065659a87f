#include "dbf/mapped_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include "dbf/file_system.h"

CMappedFile::~CMappedFile() {
    Close();
}

bool CMappedFile::OpenReadOnly(const char* path) {
    return Open(path, false);
}

bool CMappedFile::OpenReadWrite(const char* path) {
    return Open(path, true);
}

bool CMappedFile::Open(const char* path, bool writable) {
    if (m_bOpen && !Close()) {
        return false;
    }
    if (path == nullptr || *path == '\0') {
        return false;
    }
    const int fd = FileSystem::Current().Open(path, writable ? (O_RDWR | O_CREAT) : O_RDONLY, 0666);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    void* view = MAP_FAILED;
    // An empty file cannot be mapped in either mode; a read-write open of a missing file
    // therefore fails here too, leaving the empty file it created.
    const bool ok = (!writable || ::flock(fd, LOCK_EX | LOCK_NB) == 0) && ::fstat(fd, &st) == 0 &&
                    st.st_size > 0 &&
                    (view = ::mmap(nullptr, static_cast<size_t>(st.st_size),
                                   writable ? (PROT_READ | PROT_WRITE) : PROT_READ, MAP_SHARED, fd,
                                   0)) != MAP_FAILED;
    if (!ok) {
        FileSystem::Current().Close(fd);
        return false;
    }
    m_hFile = fd;
    m_nSize = static_cast<uint64_t>(st.st_size);
    m_pView = static_cast<uint8_t*>(view);
    m_bOpen = true;
    return true;
}

bool CMappedFile::Close() {
    if (!m_bOpen) {
        return true;
    }
    if (m_pView != nullptr) {
        if (::munmap(m_pView, static_cast<size_t>(m_nSize)) != 0) {
            return false;
        }
        m_pView = nullptr;
    }
    if (m_hFile >= 0) {
        const int fd = m_hFile;
        m_hFile = -1;
        if (FileSystem::Current().Close(fd) != 0) {
            return false;
        }
    }
    m_nSize = 0;
    m_bOpen = false;
    return true;
}
