// ScratchFile: a file of the process's own in the system's temporary folder, through which a
// fuzz input reaches an engine that opens paths.
//
// The constructor creates the file empty under a unique name; the destructor removes it.
// Failures are reported by the results only: a file that could not be created has an empty
// path, and writing to it fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class ScratchFile {
public:
    // stem: a readable part of the file's name, such as "table".
    explicit ScratchFile(const char* stem);
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile();

    // Replaces the file's contents with size bytes of data; false when not all were written.
    bool Write(const uint8_t* data, size_t size) const;
    const char* GetPath() const { return m_strPath.c_str(); }

private:
    std::string m_strPath;
};

// Splits a two-file input (two_file_input.h) and writes its table file and text store;
// false when either could not be written.
bool WriteTwoFileInput(const uint8_t* data, size_t size, const ScratchFile& table,
                       const ScratchFile& store);
