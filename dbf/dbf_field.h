// CDbfField: one field descriptor of an open table, with the typed read and write of its
// value in a record.
//
// Values by kind (the flags byte decides a 'C' field: read as binary only when it equals 4,
// written as binary whenever its bit of value 4 is set):
//   'C' binary   the L raw bytes, then zero bytes        write: L raw bytes from the value
//   'C' text     the bytes up to the first zero byte,     write: the string, space padded
//                zero-terminated (trailing spaces kept)
//   'D'          int32 day number; 0 for a date that      write: "%04d%02d%02d" of the day
//                is not valid or a field not 8 long              number; only when 8 long
//   'L'          one byte: 1 for 'T', else 0              write: nothing
//   'N'          int64; leading spaces, a sign, digits    write: right-aligned "%lld"
//                (0 when the decimal count is not 0)             (nothing with decimals)
//   'c'          the raw bytes, then zero bytes           write: nothing
//   other        no value (null)                          write: nothing
//
// A field that reaches past the record length has no value and is never written, so a read
// or write stays inside a record of the table's record length. GetValue decodes into the
// field's own 261-byte buffer and returns it; the content holds until the next GetValue or
// SetValue through the same field. Integers in the buffer ('D', 'N') are native.
#pragma once

#include <cstdint>

#include "dbf/bytes.h"

inline constexpr int kFieldNameLength = 10;

class CDbfField {
public:
    // descriptor: the field's 32 descriptor bytes; offset: its byte offset in the record.
    CDbfField(int index, uint32_t offset, const uint8_t* descriptor, uint32_t recordLength);
    CDbfField(const CDbfField&) = delete;
    CDbfField& operator=(const CDbfField&) = delete;
    virtual ~CDbfField() = default;

    const char* GetName() const { return m_szName; }
    char GetType() const { return m_chType; }
    uint8_t GetLength() const { return m_nLength; }
    uint8_t GetDecimals() const { return m_nDecimals; }
    uint8_t GetFlags() const { return m_nFlags; }
    int GetIndex() const { return m_nIndex; }
    uint32_t GetOffset() const { return m_nOffset; }
    // Whether the field lies wholly inside the record length.
    bool IsInRecord() const { return m_bInRecord; }
    // Whether the field is read as binary: kind 'C' with a flags byte of exactly 4 (written as
    // binary whenever the flags byte's bit of value 4 is set).
    bool IsBinary() const { return m_chType == 'C' && m_nFlags == 4; }

    // Decodes the field of record (a whole record, deletion byte first) into the value buffer.
    // Null for a kind with no value, a field outside the record, or a null record.
    const uint8_t* GetValue(const uint8_t* record);
    // Encodes value into the field of recordImage by the field's kind (see the table above).
    void SetValue(uint8_t* recordImage, const void* value);

    // An integer field: the little-endian 32-bit value at the start of the decoded value,
    // shorter fields zero-extended; 0 when there is no value. A binary field is read straight
    // from the record, leaving the value buffer as it was.
    uint32_t GetUInt32(const uint8_t* record) {
        if (!IsBinary()) {
            return DecodedUInt32(record);
        }
        // The hot path of every integer field: straight from the record, without the buffer.
        return record != nullptr && m_bInRecord ? LoadInteger(record + m_nOffset, m_nLength) : 0;
    }
    // Writes the value's low min(L, 4) bytes into a binary field, zero-filling the rest of the
    // field; nothing for a field that is not binary or lies outside the record.
    void SetUInt32(uint8_t* recordImage, uint32_t value);

private:
    bool IsBinaryForWrite() const { return m_chType == 'C' && (m_nFlags & 4) != 0; }
    uint32_t DecodedUInt32(const uint8_t* record);
    void DecodeText(const uint8_t* bytes);
    void DecodeNumber(const uint8_t* bytes);
    void EncodeNumber(uint8_t* bytes, int64_t value) const;
    void DecodeDate(const uint8_t* bytes);

    char m_szName[kFieldNameLength + 1] = {};
    char m_chType = 0;
    uint8_t m_nLength = 0;
    uint8_t m_nDecimals = 0;
    uint8_t m_nFlags = 0;
    int m_nIndex = 0;
    uint32_t m_nOffset = 0;
    bool m_bInRecord = false;
    // Each kind of value always fills the same bytes (a text up to the field's length), and the
    // rest of the buffer stays zero.
    alignas(8) uint8_t m_Value[261] = {};
};
