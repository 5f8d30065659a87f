// Writers of table files and text stores, for the demo database and for test fixtures.
//
// DbfWriter lays out a table file: the 32-byte header, one 32-byte descriptor per field, the
// 0x0D terminator, the records and a closing 0x1A. TextStoreWriter lays out a text store: the
// 8-byte header and one block per appended text at the next multiple of 8. Both build the
// whole file in memory; Bytes() gives it to tests that want to damage it before writing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct FieldSpec {
    std::string name;  // at most 10 characters are stored
    char type = 'C';
    uint8_t length = 0;
    uint8_t decimals = 0;
    uint8_t flags = 0;  // 4 marks a binary field
};

// A binary 'C' field of the given width, as this database's integer fields are.
FieldSpec BinaryField(std::string name, uint8_t length);

class DbfWriter {
public:
    explicit DbfWriter(std::vector<FieldSpec> fields, uint8_t version = 0x03);

    uint16_t GetRecordLength() const { return m_nRecordLength; }
    uint16_t GetHeaderLength() const;
    uint32_t GetRecordCount() const;

    // A blank record: deletion byte ' ', binary fields zero, other fields spaces.
    std::vector<uint8_t> NewRecord() const;
    // Little-endian value into a field, truncated to the field's width.
    void SetUInt(std::vector<uint8_t>& record, std::string_view field, uint64_t value) const;
    // Raw bytes into a field (at most its width; the rest zero).
    void SetBytes(std::vector<uint8_t>& record, std::string_view field, const void* data,
                  size_t size) const;
    // Text into a field, padded with spaces (at most its width).
    void SetText(std::vector<uint8_t>& record, std::string_view field, std::string_view text) const;
    void AddRecord(const std::vector<uint8_t>& record);

    void SetCurrentRecord(uint32_t record) { m_nCurrentRecord = record; }
    void SetDate(int year, int month, int day);

    std::vector<uint8_t> Bytes() const;
    bool WriteFile(const std::string& path) const;

private:
    const FieldSpec& Field(std::string_view name, uint32_t& offset) const;

    std::vector<FieldSpec> m_fields;
    uint8_t m_nVersion;
    uint16_t m_nRecordLength = 1;
    uint32_t m_nCurrentRecord = 0;
    uint8_t m_date[3] = {100, 1, 1};
    std::vector<uint8_t> m_records;
};

class TextStoreWriter {
public:
    TextStoreWriter();

    // Appends a block holding text and its terminating zero (an empty text as a block of
    // length 0) and returns the block's offset.
    uint32_t Append(std::string_view text);
    uint32_t GetSize() const { return static_cast<uint32_t>(m_bytes.size()); }

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    bool WriteFile(const std::string& path) const;

private:
    std::vector<uint8_t> m_bytes;
};

// Writes bytes to path, replacing the file; false on any failure.
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);
