// The byte layout of a table file (.dbf) and of a text store (.dbv): the positions and sizes the
// engine, the file writers and the tests' readers share, and the rule of a text block that every
// reader of a store follows. docs/file-formats.md draws the layouts and gives the reasons;
// integers in both files are little-endian (bytes.h).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace dbf_format {

// The table file's header: 32 bytes.
inline constexpr uint32_t kHeaderSize = 32;
inline constexpr size_t kVersionAt = 0;         // one byte
inline constexpr size_t kDateAt = 1;            // year - 1900, month, day: one byte each
inline constexpr size_t kRecordCountAt = 4;     // 32 bits
inline constexpr size_t kHeaderLengthAt = 8;    // 16 bits: the offset of record 1
inline constexpr size_t kRecordLengthAt = 10;   // 16 bits, the deletion byte included
inline constexpr size_t kCurrentRecordAt = 24;  // 32 bits: the saved position

// The version bytes of the dBase family a table file may carry.
inline constexpr uint8_t kKnownVersions[] = {0x02, 0x03, 0x30, 0x43, 0x63,
                                             0x83, 0x8B, 0xCB, 0xF5, 0xFB};

// The field descriptors follow the header, 32 bytes each, up to a byte 0x0D in the place of the
// next descriptor (or the header length, whichever comes first).
inline constexpr uint32_t kDescriptorSize = 32;
inline constexpr uint8_t kDescriptorEnd = 0x0D;
inline constexpr size_t kFieldNameSize = 11;  // zero-padded, at the descriptor's start
inline constexpr size_t kFieldTypeAt = 11;
inline constexpr size_t kFieldLengthAt = 16;
inline constexpr size_t kFieldDecimalsAt = 17;
inline constexpr size_t kFieldFlagsAt = 18;  // 4: a binary character field

// Each record begins with its deletion byte; the file may end with one end-of-file byte.
inline constexpr uint8_t kEndOfFile = 0x1A;

// The text store: an 8-byte header (word 0, and word 1 heading the released-block chain), then
// blocks at offsets that are multiples of 8, each a 32-bit length word followed by that many
// bytes (the text and its closing zero byte).
inline constexpr uint32_t kTextHeaderSize = 8;
inline constexpr size_t kChainHeadAt = 4;  // header word 1
inline constexpr uint32_t kBlockAlignment = 8;
inline constexpr uint32_t kBlockLengthSize = 4;
// A released block links to the block released before it by the 32-bit word of its first four
// data bytes: in its padding when its text is shorter, or past the store's end, which the
// release extends, when it is the last block.
inline constexpr uint32_t kChainLinkAt = 4;
inline constexpr uint32_t kChainLinkSize = 4;

// The rule of a text block, which every reader and writer of a store follows, so that no two of
// them can see a block differently:
//   - offset 0 names no text; a block begins at a non-zero multiple of 8;
//   - a whole block has its length word N and its N bytes inside the store;
//   - its text is its N bytes up to the first zero byte among them: the text's end. A block of
//     N = 0 is the empty text, and so is one whose first byte is zero;
//   - a block whose N bytes hold no zero byte is a text without its end: it reads as no text.

// Whether a block may begin at offset of a store of storeSize bytes: not 0, a multiple of 8,
// with its length word inside the store.
constexpr bool IsBlockOffset(uint32_t offset, uint64_t storeSize) {
    return offset != 0 && offset % kBlockAlignment == 0 &&
           uint64_t{offset} + kBlockLengthSize <= storeSize;
}

// The end of the block at offset whose length word is length: the byte after its N bytes.
constexpr uint64_t BlockEnd(uint32_t offset, uint32_t length) {
    return uint64_t{offset} + kBlockLengthSize + length;
}

// Whether the block at offset, whose length word is length, lies whole inside the store.
constexpr bool IsWholeBlock(uint32_t offset, uint32_t length, uint64_t storeSize) {
    return IsBlockOffset(offset, storeSize) && BlockEnd(offset, length) <= storeSize;
}

// Where the next block appended to a store of storeSize bytes begins: the next multiple of 8.
constexpr uint64_t NextBlockOffset(uint64_t storeSize) {
    return (storeSize + kBlockAlignment - 1) / kBlockAlignment * kBlockAlignment;
}

// The end of the released block at offset: its chain link may reach past its N bytes.
constexpr uint64_t ReleasedBlockEnd(uint32_t offset, uint32_t length) {
    return std::max(BlockEnd(offset, length), uint64_t{offset} + kChainLinkAt + kChainLinkSize);
}

// Whether a block's N bytes (text, length) hold its text's end. The program writes the zero last,
// which answers at once; only another writer's block makes the bytes be searched.
inline bool HasTextEnd(const char* text, uint32_t length) {
    return length == 0 || text[length - 1] == '\0' || std::memchr(text, 0, length) != nullptr;
}

// Whether a block's N bytes hold the empty text: no bytes, a zero first, or no end at all.
inline bool IsEmptyText(const char* text, uint32_t length) {
    return length == 0 || text[0] == '\0' || !HasTextEnd(text, length);
}

// The text of a block's N bytes: up to its end; empty for a text without its end.
inline std::string_view BlockText(const char* text, uint32_t length) {
    const void* end = std::memchr(text, 0, length);
    return end != nullptr ? std::string_view(text, static_cast<const char*>(end) - text)
                          : std::string_view();
}

}  // namespace dbf_format
