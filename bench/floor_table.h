// FloorTable: plain pointer arithmetic over a mapped table file and its mapped text store,
// the floor each engine benchmark is measured against.
//
// Taken from an open table once, outside the measured loop. It reads exactly the bytes the
// engine reads but checks nothing, so it is only for tables known to be well formed (those
// of BenchDatabase). It borrows the table's mappings: the table must stay open while it is
// used.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dbf/dbf_table.h"

static_assert(std::endian::native == std::endian::little,
              "the floor copies little-endian integers straight out of the files");

class FloorTable {
public:
    explicit FloorTable(const CDbfTable& table)
        : m_pFirstRecord(table.GetData() + table.GetHeaderLength()),
          m_nRecordLength(table.GetRecordLength()),
          m_pTexts(reinterpret_cast<const char*>(table.GetTextData())) {}

    // Record n, 1-based.
    const uint8_t* Record(uint32_t n) const {
        return m_pFirstRecord + size_t{n - 1} * m_nRecordLength;
    }
    // The text of the block at offset.
    const char* Text(uint32_t offset) const { return m_pTexts + offset + 4; }
    // The length word of the block at offset.
    uint32_t BlockLength(uint32_t offset) const {
        uint32_t length;
        std::memcpy(&length, m_pTexts + offset, sizeof length);
        return length;
    }

    // The Width-byte integer at offset in record, zero-extended.
    template <size_t Width>
    static uint32_t Integer(const uint8_t* record, uint32_t offset) {
        static_assert(Width <= sizeof(uint32_t));
        uint32_t value = 0;
        std::memcpy(&value, record + offset, Width);
        return value;
    }

private:
    const uint8_t* m_pFirstRecord;
    size_t m_nRecordLength;
    const char* m_pTexts;
};
