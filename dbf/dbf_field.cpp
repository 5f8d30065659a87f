#include "dbf/dbf_field.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>

#include "dbf/bytes.h"
#include "dbf/dbf_date.h"
#include "dbf/dbf_format.h"

namespace {

constexpr const char* kDatePicture = "YYYYMMDD";
constexpr int kDateLength = 8;
constexpr std::ptrdiff_t kPlainDigits = std::numeric_limits<int64_t>::digits10;  // 18

}  // namespace

CDbfField::CDbfField(int index, uint32_t offset, const uint8_t* descriptor, uint32_t recordLength)
    : m_chType(static_cast<char>(descriptor[dbf_format::kFieldTypeAt])),
      m_nLength(descriptor[dbf_format::kFieldLengthAt]),
      m_nDecimals(descriptor[dbf_format::kFieldDecimalsAt]),
      m_nFlags(descriptor[dbf_format::kFieldFlagsAt]),
      m_nIndex(index),
      m_nOffset(offset),
      m_bInRecord(static_cast<uint64_t>(offset) + descriptor[dbf_format::kFieldLengthAt] <=
                  recordLength) {
    std::memcpy(m_szName, descriptor, kFieldNameLength);
    m_szName[kFieldNameLength] = '\0';
}

const uint8_t* CDbfField::GetValue(const uint8_t* record) {
    if (record == nullptr || !m_bInRecord) {
        return nullptr;
    }
    const uint8_t* bytes = record + m_nOffset;
    switch (m_chType) {
        case 'C':
            if (IsBinary()) {
                std::memcpy(m_Value, bytes, m_nLength);
            } else {
                DecodeText(bytes);
            }
            return m_Value;
        case 'c':
            std::memcpy(m_Value, bytes, m_nLength);
            return m_Value;
        case 'D':
            DecodeDate(bytes);
            return m_Value;
        case 'L':
            m_Value[0] = (m_nLength > 0 && bytes[0] == 'T') ? 1 : 0;
            return m_Value;
        case 'N':
            // With decimals the value stays 0: nothing ever writes this field's buffer.
            if (m_nDecimals == 0) {
                DecodeNumber(bytes);
            }
            return m_Value;
        default:
            return nullptr;
    }
}

void CDbfField::SetValue(uint8_t* recordImage, const void* value) {
    if (recordImage == nullptr || value == nullptr || !m_bInRecord) {
        return;
    }
    uint8_t* bytes = recordImage + m_nOffset;
    switch (m_chType) {
        case 'C':
            if (IsBinaryForWrite()) {
                std::memcpy(bytes, value, m_nLength);
            } else {
                const auto* text = static_cast<const char*>(value);
                const size_t length = ::strnlen(text, m_nLength);
                std::memcpy(bytes, text, length);
                std::memset(bytes + length, ' ', m_nLength - length);
            }
            break;
        case 'D':
            if (m_nLength == kDateLength) {
                int32_t dayNumber;
                std::memcpy(&dayNumber, value, sizeof dayNumber);
                int year, month, day;
                CDbfDate::FromDayNumber(dayNumber, year, month, day);
                char text[16];
                std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
                std::memcpy(bytes, text, kDateLength);
            }
            break;
        case 'N':
            if (m_nDecimals == 0) {
                int64_t number;
                std::memcpy(&number, value, sizeof number);
                EncodeNumber(bytes, number);
            }
            break;
        default:
            break;
    }
}

uint32_t CDbfField::DecodedUInt32(const uint8_t* record) {
    const uint8_t* value = GetValue(record);
    return value != nullptr ? LoadU32(value) : 0;
}

void CDbfField::SetUInt32(uint8_t* recordImage, uint32_t value) {
    if (!IsBinaryForWrite()) {
        return;
    }
    uint8_t bytes[256] = {};
    StoreU32(bytes, value);
    SetValue(recordImage, bytes);
}

void CDbfField::DecodeText(const uint8_t* bytes) {
    const void* zero = std::memchr(bytes, 0, m_nLength);
    const size_t length = zero ? static_cast<const uint8_t*>(zero) - bytes : m_nLength;
    std::memcpy(m_Value, bytes, length);
    // Clears what a longer text before it left.
    std::memset(m_Value + length, 0, m_nLength - length);
}

void CDbfField::DecodeNumber(const uint8_t* bytes) {
    const uint8_t* p = bytes;
    const uint8_t* end = bytes + m_nLength;
    while (p < end && *p == ' ') {
        ++p;
    }
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    // Eighteen digits cannot overflow; past them the sum saturates, since a field may hold up
    // to 255 digits.
    uint64_t magnitude = 0;
    for (const uint8_t* plain = p + std::min(end - p, kPlainDigits);
         p < plain && *p >= '0' && *p <= '9'; ++p) {
        magnitude = magnitude * 10 + (*p - '0');
    }
    constexpr uint64_t kLimit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        const unsigned digit = *p - '0';
        magnitude = magnitude > (kLimit - digit) / 10 ? kLimit : magnitude * 10 + digit;
    }
    int64_t number;
    if (negative) {
        number = magnitude == kLimit ? std::numeric_limits<int64_t>::min()
                                     : -static_cast<int64_t>(magnitude);
    } else {
        number = static_cast<int64_t>(std::min(magnitude, kLimit - 1));
    }
    std::memcpy(m_Value, &number, sizeof number);
}

void CDbfField::EncodeNumber(uint8_t* bytes, int64_t value) const {
    char text[32];
    const size_t length = static_cast<size_t>(
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value)));
    std::memset(bytes, ' ', m_nLength);
    if (length <= m_nLength) {
        std::memcpy(bytes + m_nLength - length, text, length);
    } else {
        std::memcpy(bytes, text, m_nLength);
    }
}

void CDbfField::DecodeDate(const uint8_t* bytes) {
    int32_t dayNumber = 0;
    if (m_nLength == kDateLength) {
        char text[kDateLength + 1] = {};
        std::memcpy(text, bytes, kDateLength);
        CDbfDate date;
        date.Parse(text, kDatePicture);
        dayNumber = date.GetDayNumber();
    }
    std::memcpy(m_Value, &dayNumber, sizeof dayNumber);
}
