// The byte layout of a table file (.dbf) and of a text store (.dbv): the positions and sizes the
// engine, the file writers and the tests' readers share. docs/file-formats.md draws the layouts
// and gives the reasons; integers in both files are little-endian (bytes.h).
#pragma once

#include <cstddef>
#include <cstdint>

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
inline constexpr uint32_t kBlockAlignment = 8;
inline constexpr uint32_t kBlockLengthSize = 4;

}  // namespace dbf_format
