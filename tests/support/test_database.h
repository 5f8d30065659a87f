// TestDatabase: a small translation database written in code, for the main window's tests.
//
// The object makes a temporary folder holding DB/ and makes it the process's current
// directory, as the program runs in the folder of its database; the destructor goes back to
// the previous directory and removes the folder with everything in it. The tables are
// written with the files, names and field names of the database layout; nothing exists until
// a Write call makes it, so a test leaves out what it wants missing.
//
// Texts are given in UTF-8 and written in code page 1251. What the window wrote is read back
// straight from the files (not through the table engine), so read it after the window is
// destroyed, when the catalog has written the headers back.
//
// A failed write or read throws std::runtime_error; the tests cannot go on without their data.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "layout/db_layout.h"
#include "tests/support/temp_dir.h"

// One Link record with its English source text (the English record of the same number).
struct TestRecord {
    std::string english;
    std::string translation;  // empty: no text ("TEXT" 0)
    std::string comment;      // empty: no comment ("COMMENT" 0)
    uint32_t linkTo = 0;      // "LINK TO"; 0 stands for the record itself
    uint32_t recordNum = 0;   // "RECORD NUM"; 0 stands for the English record of its number
    uint8_t flags = 0;
    uint8_t block = 0;
    uint32_t timestamp = 0;
    // When not 0, "TEXT" holds this offset as it is instead of naming the translation's block
    // (a damaged record).
    uint32_t rawTextOffset = 0;
    uint32_t indexFrom = 0;  // "INDEX FROM"; 0 stands for the record's number
};

// The contents of one table set.
struct TestTableSet {
    std::vector<TestRecord> records;
    uint32_t savedPosition = 0;  // Link header bytes 24-27
    // The Link text store is padded with zero bytes after its blocks up to this size, when
    // that is more than the blocks take.
    uint32_t linkStoreSize = 0;
    uint32_t linkStoreWord0 = 0;  // header word 0, not interpreted by the program
    uint32_t releasedChain = 0;   // header word 1, the released-block chain's head
};

// Records "Source n" / "Перевод n" / "Note n" for n = 1 to count, each linked to itself.
TestTableSet NumberedTableSet(int count);

// One dictionary entry.
struct TestTerm {
    std::string english;
    std::string russian;
};

// The fields of one Link record as its file holds them.
struct StoredLinkRecord {
    uint32_t recordNum = 0;
    uint32_t linkTo = 0;
    uint32_t text = 0;
    uint32_t comment = 0;
    uint32_t block = 0;
    uint32_t flags = 0;
    uint32_t timestamp = 0;
};

class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // Writes the four tables of set set (0 M, 1 U, 2 V) and the English and Link stores. The
    // Mapper has one record per Link record, keyed by its own number, "LINK FROM" 0.
    void WriteTableSet(int set, const TestTableSet& contents);
    void WriteDictionary(const std::vector<TestTerm>& terms);
    // Removes one file of the database, to leave a set incomplete.
    void RemoveFile(const char* path);

    // Read back from the files.
    StoredLinkRecord ReadLinkRecord(int set, uint32_t record) const;
    uint32_t ReadSavedPosition(int set) const;
    std::vector<uint8_t> ReadLinkStore(int set) const;
    // The text of the Link store's block at offset, in UTF-8, up to its first zero byte.
    std::string ReadLinkText(int set, uint32_t offset) const;
    // The Link table file from its first field descriptor on: what the window may change
    // besides the header that every close writes back.
    std::vector<uint8_t> ReadLinkTableBody(int set) const;

private:
    TempDir m_dir;
    std::filesystem::path m_previous;
};
