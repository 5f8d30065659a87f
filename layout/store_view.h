// StoreView: a text store read in place from its mapping, with the blocks and texts exactly as
// the editor reads them. The store's format is in docs/file-formats.md.
//
// The view borrows the bytes: they must outlive it. Every read is bounded by the size given,
// so a damaged store reads as "no block" or an empty text, never outside the bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "dbf/bytes.h"
#include "dbf/dbf_table.h"

namespace layout {

class StoreView {
public:
    StoreView() = default;
    StoreView(const uint8_t* data, uint64_t size) : m_pData(data), m_nSize(size) {}
    // The text store of a table opened with a mapped store; empty when there is none.
    explicit StoreView(const CDbfTable& table)
        : StoreView(table.GetTextData(), table.GetTextDataLength()) {}

    const uint8_t* Data() const { return m_pData; }
    uint64_t Size() const { return m_nSize; }
    // Header word 0 (not interpreted) and word 1 (the released-block chain's head); 0 for a
    // store shorter than its header.
    uint32_t Word0() const;
    uint32_t ChainHead() const;

    // Whether offset names a whole block: not 0, a multiple of 8, its length word and its N
    // bytes inside the store. These are the blocks the editor reads through the file.
    bool IsWholeBlock(uint32_t offset) const {
        return offset != 0 && offset % 8 == 0 && uint64_t{offset} + 4 <= m_nSize &&
               uint64_t{offset} + 4 + LoadU32(m_pData + offset) <= m_nSize;
    }
    // N, the length word of a whole block (0 otherwise).
    uint32_t BlockLength(uint32_t offset) const {
        return IsWholeBlock(offset) ? LoadU32(m_pData + offset) : 0;
    }
    // The bytes of a whole block: its length word and its N bytes.
    std::string_view BlockBytes(uint32_t offset) const;
    // Whether a whole block's N bytes end with a zero byte, as every text the program writes
    // does (an empty text, N = 0, counts as ending so).
    bool EndsWithZero(uint32_t offset) const {
        const uint32_t length = BlockLength(offset);
        return length == 0 || m_pData[offset + 4 + uint64_t{length} - 1] == 0;
    }

    // Asks the memory for the block at offset ahead of its reading, when it lies in the store.
    void Prefetch(uint32_t offset) const {
        if (offset < m_nSize) {
            __builtin_prefetch(m_pData + offset);
        }
    }

    // The text of offset as the editor reads the Link store through its file: the block's N
    // bytes up to the first zero byte; empty for offset 0 or an offset that names no whole
    // block.
    std::string_view FileText(uint32_t offset) const {
        if (!IsWholeBlock(offset)) {
            return {};
        }
        const char* text = reinterpret_cast<const char*>(m_pData + offset + 4);
        const size_t length = LoadU32(m_pData + offset);
        const void* zero = std::memchr(text, 0, length);
        return {text, zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - text)
                                      : length};
    }
    // The text of offset as the editor reads a mapped store in place (the English texts, the
    // dictionary): the zero-terminated string from offset + 4, empty unless it ends inside
    // the store (CDbfTable::GetMappedText).
    std::string_view MappedText(uint32_t offset) const {
        const uint64_t start = uint64_t{offset} + 4;
        if (m_pData == nullptr || start >= m_nSize) {
            return {};
        }
        const char* text = reinterpret_cast<const char*>(m_pData + start);
        const void* zero = std::memchr(text, 0, m_nSize - start);
        return zero != nullptr ? std::string_view(text, static_cast<const char*>(zero) - text)
                               : std::string_view();
    }

private:
    const uint8_t* m_pData = nullptr;
    uint64_t m_nSize = 0;
};

}  // namespace layout
