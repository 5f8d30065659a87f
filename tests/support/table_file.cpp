#include "tests/support/table_file.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "dbf/dbf_format.h"
#include "tests/support/temp_dir.h"
#include "tools/dbfwrite/dbf_writer.h"

namespace table_file {
namespace {

using namespace dbf_format;

struct Place {
    size_t offset;  // in the file
    size_t width;
};

// Where the field of record lies in file.
Place FindField(const std::vector<uint8_t>& file, uint32_t record, const std::string& field) {
    if (file.size() < kHeaderSize || record == 0) {
        throw std::runtime_error("no record " + std::to_string(record));
    }
    const size_t headerLength = LoadLE(file, kHeaderLengthAt, 2);
    const size_t recordLength = LoadLE(file, kRecordLengthAt, 2);
    size_t offsetInRecord = 1;  // after the deletion byte
    for (size_t d = kHeaderSize;
         d + kDescriptorSize <= headerLength && file.at(d) != kDescriptorEnd;
         d += kDescriptorSize) {
        const char* name = reinterpret_cast<const char*>(&file[d]);
        const size_t width = file[d + kFieldLengthAt];
        if (std::string(name, strnlen(name, kFieldNameSize)) == field) {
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

// Reads the file, lets change change its bytes, and writes it back.
template <typename Change>
void Rewrite(const std::string& path, Change change) {
    std::vector<uint8_t> file = Read(path);
    change(file);
    if (!WriteWholeFile(path, file)) {
        throw std::runtime_error("cannot write " + path);
    }
}

void StoreLE(std::vector<uint8_t>& bytes, size_t offset, uint32_t value, size_t width) {
    if (offset + width > bytes.size()) {
        throw std::runtime_error("a write past the end of a test file");
    }
    for (size_t i = 0; i < width; ++i) {
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

void SetLE(const std::string& path, size_t offset, uint32_t value, size_t width) {
    Rewrite(path, [&](std::vector<uint8_t>& file) { StoreLE(file, offset, value, width); });
}

}  // namespace

uint32_t LoadLE(const std::vector<uint8_t>& bytes, size_t offset, size_t width) {
    if (offset + width > bytes.size()) {
        throw std::runtime_error("a read past the end of a test file");
    }
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i) {
        value |= uint32_t{bytes[offset + i]} << (8 * i);
    }
    return value;
}

void SetVersion(const std::string& path, uint8_t version) {
    SetLE(path, kVersionAt, version, 1);
}

uint32_t RecordCount(const std::string& path) {
    return LoadLE(Read(path), kRecordCountAt, 4);
}

void SetRecordCount(const std::string& path, uint32_t count) {
    SetLE(path, kRecordCountAt, count, 4);
}

void SetHeaderLength(const std::string& path, uint16_t length) {
    SetLE(path, kHeaderLengthAt, length, 2);
}

void SetRecordLength(const std::string& path, uint16_t length) {
    SetLE(path, kRecordLengthAt, length, 2);
}

void SetDescriptorByte(const std::string& path, size_t index, size_t at, uint8_t value) {
    SetLE(path, kHeaderSize + kDescriptorSize * index + at, value, 1);
}

void SetStoreWord(const std::string& path, uint32_t offset, uint32_t value) {
    SetLE(path, offset, value, 4);
}

void SetByte(const std::string& path, uint64_t offset, uint8_t value) {
    SetLE(path, offset, value, 1);
}

void Truncate(const std::string& path, uint64_t size) {
    std::filesystem::resize_file(path, size);
}

void SetField(const std::string& path, uint32_t record, const std::string& field,
              const std::vector<uint8_t>& bytes) {
    Rewrite(path, [&](std::vector<uint8_t>& file) {
        const Place place = FindField(file, record, field);
        std::fill_n(file.begin() + place.offset, place.width, 0);
        std::copy_n(bytes.begin(), std::min(bytes.size(), place.width),
                    file.begin() + place.offset);
    });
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
