// CMappedFile: a whole file mapped into memory, read-only or read-write.
//
// The mapping covers exactly the file's size at opening and never grows: writes through a
// read-write view change bytes in place and reach the file. The object owns its descriptor
// and view and releases them on Close and on destruction.
//
// Sharing between processes is advisory: a read-write open takes an exclusive flock without
// waiting, so two programs of ours cannot map one file for writing at once. A read-only open
// takes no lock: readers may map a file while a writer changes it (the database's lock file
// tells them when a change is whole). Programs that do not take the lock are not kept out.
// Failures are reported by the results only.
#pragma once

#include <cstdint>

#include "dbf/file_io.h"

class CMappedFile {
public:
    CMappedFile() = default;
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;
    virtual ~CMappedFile();

    // Opens an existing, non-empty file and maps it read-only. Closes first if open.
    bool OpenReadOnly(const char* path);
    // Opens the file for reading and writing (creating it empty if missing) and maps it at its
    // current length. A file that was created, or is empty, cannot be mapped: the open fails
    // and leaves the empty file behind.
    bool OpenReadWrite(const char* path);
    // Unmaps and closes. True at once when not open; false, with the object still open, when
    // the system refuses to release something.
    bool Close();

    bool IsOpen() const { return m_bOpen; }
    // Start of the view while open, else null.
    uint8_t* GetData() const { return m_bOpen ? m_pView : nullptr; }
    // The low 32 bits of the mapped size while open, else 0.
    uint32_t GetLength() const { return m_bOpen ? static_cast<uint32_t>(m_nSize) : 0; }
    // The mapped file's handle while open, else an invalid one. Writes through it reach the
    // view too (one page cache); the object keeps ownership.
    FileHandle GetHandle() const { return FileHandle{m_bOpen ? m_hFile : -1}; }

private:
    bool Open(const char* path, bool writable);

    int m_hFile = -1;
    uint64_t m_nSize = 0;
    uint8_t* m_pView = nullptr;
    bool m_bOpen = false;
};
