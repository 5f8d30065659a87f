// Single fields of a table file read and changed in the file itself, found through the file's
// own field descriptors: for fixtures that need values the test database does not write (the
// fields only the Twins window reads), and for reading back what the window wrote.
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

}  // namespace table_file
