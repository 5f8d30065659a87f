// Single fields of a table file read and changed in the file itself, found through the file's
// own field descriptors: for fixtures that need values the test database does not write (the
// fields only the Twins window reads), and for reading back what the window wrote.
//
// Damage is named after what it damages, so that tables of damaged files read like the format
// (dbf/dbf_format.h, docs/file-formats.md): a header value, a descriptor byte, a word of a text
// store, or the file's length.
//
// A field or record that the file does not hold throws std::runtime_error, as does a file
// that cannot be read or written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace table_file {

// Replaces the field's bytes in record (1-based) with bytes, zero-filled to the field's width.
void SetField(const std::string& path, uint32_t record, const std::string& field,
              const std::vector<uint8_t>& bytes);
// A little-endian value, cut to the field's width.
void SetFieldUInt(const std::string& path, uint32_t record, const std::string& field,
                  uint32_t value);
// The field's first four bytes (fewer for a narrower field), little-endian.
uint32_t FieldUInt(const std::string& path, uint32_t record, const std::string& field);

// The little-endian value of width bytes (at most 4) at offset; throws past the end.
uint32_t LoadLE(const std::vector<uint8_t>& bytes, size_t offset, size_t width);

// The table file's header values.
void SetVersion(const std::string& path, uint8_t version);
uint32_t RecordCount(const std::string& path);
void SetRecordCount(const std::string& path, uint32_t count);
void SetHeaderLength(const std::string& path, uint16_t length);
void SetRecordLength(const std::string& path, uint16_t length);
// Byte at of the descriptor of field index (0-based); the index after the last field names
// the place of the terminator.
void SetDescriptorByte(const std::string& path, size_t index, size_t at, uint8_t value);
// A 32-bit word of a text store at offset: a header word or a block's length word.
void SetStoreWord(const std::string& path, uint32_t offset, uint32_t value);
// One byte of any file.
void SetByte(const std::string& path, uint64_t offset, uint8_t value);
// Cuts the file to size bytes.
void Truncate(const std::string& path, uint64_t size);

}  // namespace table_file
