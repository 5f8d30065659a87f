// BenchDatabase: the tables the engine benchmarks read, written into a new folder under the
// system's temporary folder by Create and removed, with the folder, by the destructor.
//
//   Link        the integer layout of the translation database's Link table (binary 'C'
//               fields, flags byte 4). "TEXT" names a translation in the Link text store;
//               "RECORD NUM" names English records in shuffled order, so following it jumps
//               across the English table as browsing does.
//   English     as many records as Link: "INDEX", "TEXT" (a sentence in its store), "GUID".
//   Dictionary  terms sorted alphabetically: "ENGLISH" names a lower-case term, "RUSSIAN" its
//               translation; term and translation blocks alternate in the store.
//   Items       the field kinds of other programs' tables, as many records as Link, 66 bytes
//               each: "NUMBER" and "QUANTITY" numeric (10 digits, no decimals), "NAME"
//               character (45 bytes, a sentence padded with spaces). No text store.
//
// All are opened mapped read-only, table file and text store where there is one, since the
// benchmarks read texts in place (the editor itself reads the Link store through the file). The
// tables are owned by the object and stay open until it is destroyed.
#pragma once

#include <cstdint>
#include <filesystem>

#include "dbf/dbf_table.h"

class BenchDatabase {
public:
    // Field widths the floors rely on; the other integer fields are 4 bytes wide.
    static constexpr uint8_t kIntegerWidth = 4;
    static constexpr uint8_t kBlockWidth = 2;
    static constexpr uint8_t kFlagsWidth = 1;
    // Items' field widths.
    static constexpr uint8_t kNumberWidth = 10;
    static constexpr uint8_t kNameWidth = 45;

    BenchDatabase() = default;
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;
    ~BenchDatabase();

    // Writes and opens the tables: records Link, English and Items records, terms dictionary
    // terms (both at least 1). False when a file cannot be written or a table not opened.
    bool Create(uint32_t records, uint32_t terms);

    CDbfTable& Link() { return m_link; }
    CDbfTable& English() { return m_english; }
    CDbfTable& Dictionary() { return m_dictionary; }
    CDbfTable& Items() { return m_items; }

private:
    bool WriteLinkAndEnglish(uint32_t records) const;
    bool WriteDictionary(uint32_t terms) const;
    bool WriteItems(uint32_t records) const;
    bool OpenTable(CDbfTable& table, const char* stem, bool withStore = true);
    std::filesystem::path PathOf(const char* stem, const char* extension) const;

    std::filesystem::path m_folder;
    CDbfTable m_link;
    CDbfTable m_english;
    CDbfTable m_dictionary;
    CDbfTable m_items;
};
