#include "tests/support/table_file.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "tests/support/temp_dir.h"
#include "tools/dbfwrite/dbf_writer.h"

namespace table_file {
namespace {

constexpr size_t kHeaderSize = 32;
constexpr size_t kDescriptorSize = 32;
constexpr uint8_t kDescriptorEnd = 0x0D;
constexpr size_t kNameLength = 11;
constexpr size_t kLengthByte = 16;

struct Place {
    size_t offset;  // in the file
    size_t width;
};

uint32_t LoadLE(const std::vector<uint8_t>& bytes, size_t offset, size_t width) {
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i) {
        value |= uint32_t{bytes.at(offset + i)} << (8 * i);
    }
    return value;
}

// Where the field of record lies in file.
Place FindField(const std::vector<uint8_t>& file, uint32_t record, const std::string& field) {
    if (file.size() < kHeaderSize || record == 0) {
        throw std::runtime_error("no record " + std::to_string(record));
    }
    const size_t headerLength = LoadLE(file, 8, 2);
    const size_t recordLength = LoadLE(file, 10, 2);
    size_t offsetInRecord = 1;  // after the deletion byte
    for (size_t d = kHeaderSize;
         d + kDescriptorSize <= headerLength && file.at(d) != kDescriptorEnd;
         d += kDescriptorSize) {
        const char* name = reinterpret_cast<const char*>(&file[d]);
        const size_t width = file[d + kLengthByte];
        if (std::string(name, strnlen(name, kNameLength)) == field) {
            const size_t offset = headerLength + (record - 1) * recordLength + offsetInRecord;
            if (offset + width > file.size()) {
                throw std::runtime_error("record " + std::to_string(record) + " is not there");
            }
            return {offset, width};
        }
        offsetInRecord += width;
    }
    throw std::runtime_error("no field " + field);
}

std::vector<uint8_t> Read(const std::string& path) {
    std::vector<uint8_t> file = ReadWholeFile(path);
    if (file.empty()) {
        throw std::runtime_error("cannot read " + path);
    }
    return file;
}

}  // namespace

void SetField(const std::string& path, uint32_t record, const std::string& field,
              const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> file = Read(path);
    const Place place = FindField(file, record, field);
    std::fill_n(file.begin() + place.offset, place.width, 0);
    std::copy_n(bytes.begin(), std::min(bytes.size(), place.width), file.begin() + place.offset);
    if (!WriteWholeFile(path, file)) {
        throw std::runtime_error("cannot write " + path);
    }
}

void SetFieldUInt(const std::string& path, uint32_t record, const std::string& field,
                  uint32_t value) {
    std::vector<uint8_t> bytes(sizeof value);
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
    SetField(path, record, field, bytes);
}

uint32_t FieldUInt(const std::string& path, uint32_t record, const std::string& field) {
    const std::vector<uint8_t> file = Read(path);
    const Place place = FindField(file, record, field);
    return LoadLE(file, place.offset, std::min<size_t>(place.width, 4));
}

}  // namespace table_file
