// StoreView: a text store read in place from its mapping, by the rule of a text block that the
// engine follows (dbf/dbf_format.h), so that the texts read here are those the window shows. The
// store's format is in docs/file-formats.md.
//
// The view borrows the bytes: they must outlive it. Every read is bounded by the size given,
// so a damaged store reads as "no block" or an empty text, never outside the bytes.
#pragma once

#include <cstdint>
#include <string_view>

#include "dbf/bytes.h"
#include "dbf/dbf_format.h"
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
    // bytes inside the store.
    bool IsWholeBlock(uint32_t offset) const {
        return dbf_format::IsBlockOffset(offset, m_nSize) &&
               dbf_format::IsWholeBlock(offset, LoadU32(m_pData + offset), m_nSize);
    }
    // N, the length word of a whole block (0 otherwise).
    uint32_t BlockLength(uint32_t offset) const {
        return IsWholeBlock(offset) ? LoadU32(m_pData + offset) : 0;
    }
    // The bytes of a whole block: its length word and its N bytes.
    std::string_view BlockBytes(uint32_t offset) const;
    // Whether offset names a whole block whose N bytes hold its text's end (an empty block
    // does).
    bool HasTextEnd(uint32_t offset) const {
        return IsWholeBlock(offset) &&
               dbf_format::HasTextEnd(TextBytes(offset), LoadU32(m_pData + offset));
    }
    // Whether the text of offset is empty, without reading it through.
    bool IsEmptyText(uint32_t offset) const {
        return !IsWholeBlock(offset) ||
               dbf_format::IsEmptyText(TextBytes(offset), LoadU32(m_pData + offset));
    }
    // The text of offset: empty for offset 0, an offset that names no whole block and a text
    // without its end, as the engine reads it (CDbfTable::ReadText, GetMappedText).
    std::string_view Text(uint32_t offset) const {
        return IsWholeBlock(offset)
                   ? dbf_format::BlockText(TextBytes(offset), LoadU32(m_pData + offset))
                   : std::string_view();
    }
    // The link of the released block at offset to the block released before it; 0 when the
    // link does not lie inside the store.
    uint32_t ChainLink(uint32_t offset) const {
        const uint64_t link = uint64_t{offset} + dbf_format::kChainLinkAt;
        return link + dbf_format::kChainLinkSize <= m_nSize ? LoadU32(m_pData + link) : 0;
    }

    // Asks the memory for the block at offset ahead of its reading, when it lies in the store.
    void Prefetch(uint32_t offset) const {
        if (offset < m_nSize) {
            __builtin_prefetch(m_pData + offset);
        }
    }

private:
    // The N bytes of a whole block.
    const char* TextBytes(uint32_t offset) const {
        return reinterpret_cast<const char*>(m_pData) + offset + dbf_format::kBlockLengthSize;
    }

    const uint8_t* m_pData = nullptr;
    uint64_t m_nSize = 0;
};

}  // namespace layout
