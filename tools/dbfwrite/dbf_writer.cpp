#include "tools/dbfwrite/dbf_writer.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "dbf/dbf_format.h"

namespace {

using namespace dbf_format;

void PutLE(uint8_t* p, uint64_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) {
        p[i] = static_cast<uint8_t>(i < 8 ? value >> (8 * i) : 0);
    }
}

}  // namespace

FieldSpec BinaryField(std::string name, uint8_t length) {
    return FieldSpec{std::move(name), 'C', length, 0, 4};
}

DbfWriter::DbfWriter(std::vector<FieldSpec> fields, uint8_t version)
    : m_fields(std::move(fields)), m_nVersion(version) {
    for (const FieldSpec& field : m_fields) {
        m_nRecordLength = static_cast<uint16_t>(m_nRecordLength + field.length);
    }
}

uint16_t DbfWriter::GetHeaderLength() const {
    return static_cast<uint16_t>(kHeaderSize + kDescriptorSize * m_fields.size() + 1);
}

uint32_t DbfWriter::GetRecordCount() const {
    return static_cast<uint32_t>(m_records.size() / m_nRecordLength);
}

const FieldSpec& DbfWriter::Field(std::string_view name, uint32_t& offset) const {
    offset = 1;
    for (const FieldSpec& field : m_fields) {
        if (field.name == name) {
            return field;
        }
        offset += field.length;
    }
    throw std::invalid_argument("no field " + std::string(name));
}

std::vector<uint8_t> DbfWriter::NewRecord() const {
    std::vector<uint8_t> record(m_nRecordLength, ' ');
    uint32_t offset = 1;
    for (const FieldSpec& field : m_fields) {
        if (field.flags & 4) {
            std::fill_n(record.begin() + offset, field.length, 0);
        }
        offset += field.length;
    }
    return record;
}

void DbfWriter::SetUInt(std::vector<uint8_t>& record, std::string_view name, uint64_t value) const {
    uint32_t offset;
    const FieldSpec& field = Field(name, offset);
    PutLE(record.data() + offset, value, field.length);
}

void DbfWriter::SetBytes(std::vector<uint8_t>& record, std::string_view name, const void* data,
                         size_t size) const {
    uint32_t offset;
    const FieldSpec& field = Field(name, offset);
    std::fill_n(record.begin() + offset, field.length, 0);
    std::memcpy(record.data() + offset, data, std::min<size_t>(size, field.length));
}

void DbfWriter::SetText(std::vector<uint8_t>& record, std::string_view name,
                        std::string_view text) const {
    uint32_t offset;
    const FieldSpec& field = Field(name, offset);
    std::fill_n(record.begin() + offset, field.length, ' ');
    std::memcpy(record.data() + offset, text.data(), std::min<size_t>(text.size(), field.length));
}

void DbfWriter::AddRecord(const std::vector<uint8_t>& record) {
    if (record.size() != m_nRecordLength) {
        throw std::invalid_argument("record of the wrong length");
    }
    m_records.insert(m_records.end(), record.begin(), record.end());
}

void DbfWriter::SetDate(int year, int month, int day) {
    m_date[0] = static_cast<uint8_t>((year - 1900) % 256);
    m_date[1] = static_cast<uint8_t>(month);
    m_date[2] = static_cast<uint8_t>(day);
}

std::vector<uint8_t> DbfWriter::Bytes() const {
    std::vector<uint8_t> bytes(GetHeaderLength(), 0);
    bytes[kVersionAt] = m_nVersion;
    std::copy(std::begin(m_date), std::end(m_date), bytes.begin() + kDateAt);
    PutLE(&bytes[kRecordCountAt], GetRecordCount(), 4);
    PutLE(&bytes[kHeaderLengthAt], GetHeaderLength(), 2);
    PutLE(&bytes[kRecordLengthAt], m_nRecordLength, 2);
    PutLE(&bytes[kCurrentRecordAt], m_nCurrentRecord, 4);
    uint8_t* descriptor = &bytes[kHeaderSize];
    for (const FieldSpec& field : m_fields) {
        std::memcpy(descriptor, field.name.data(),
                    std::min<size_t>(field.name.size(), kFieldNameSize - 1));
        descriptor[kFieldTypeAt] = static_cast<uint8_t>(field.type);
        descriptor[kFieldLengthAt] = field.length;
        descriptor[kFieldDecimalsAt] = field.decimals;
        descriptor[kFieldFlagsAt] = field.flags;
        descriptor += kDescriptorSize;
    }
    *descriptor = kDescriptorEnd;
    bytes.insert(bytes.end(), m_records.begin(), m_records.end());
    bytes.push_back(kEndOfFile);
    return bytes;
}

bool DbfWriter::WriteFile(const std::string& path) const {
    return WriteWholeFile(path, Bytes());
}

TextStoreWriter::TextStoreWriter() : m_bytes(kTextHeaderSize, 0) {}

uint32_t TextStoreWriter::Append(std::string_view text) {
    m_bytes.resize((m_bytes.size() + kBlockAlignment - 1) / kBlockAlignment * kBlockAlignment, 0);
    const auto offset = static_cast<uint32_t>(m_bytes.size());
    const uint32_t length = text.empty() ? 0 : static_cast<uint32_t>(text.size() + 1);
    uint8_t word[kBlockLengthSize];
    PutLE(word, length, kBlockLengthSize);
    m_bytes.insert(m_bytes.end(), word, word + kBlockLengthSize);
    if (length != 0) {
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        m_bytes.push_back(0);
    }
    return offset;
}

bool TextStoreWriter::WriteFile(const std::string& path) const {
    return WriteWholeFile(path, m_bytes);
}

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}
