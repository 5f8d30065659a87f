// What a text from another tool's file must be before it is stored: valid UTF-8, holding only
// characters code page 1251 has; the reason, naming the place, when it is not; and a guess at
// what a file that is not UTF-8 was written in.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace interchange {

// The byte offset at which the first malformed UTF-8 sequence of bytes begins (see
// cp1251::NextUtf8Character for what is malformed); nothing for valid UTF-8.
std::optional<size_t> FirstInvalidUtf8(std::string_view bytes);

// Why a text (UTF-8, as read from a file) cannot be stored in code page 1251, naming what and
// where: "byte 0xCF at byte 12 is not UTF-8", ""中" (U+4E2D) at character 7 is not in code
// page 1251", or "the zero character at character 3 cannot be stored" (a stored text ends at
// its first zero byte); empty when it can be stored.
std::string WhyNotCodePage1251(std::string_view utf8);

// A guess at the encoding of bytes that are not UTF-8, by their byte values: "UTF-16" (a
// byte-order mark, or many zero bytes), "Windows-1251" or "KOI8-R" (Cyrillic letters, most of
// them small ones as in running text); empty when there is no good guess.
std::string GuessEncoding(std::string_view bytes);

}  // namespace interchange
