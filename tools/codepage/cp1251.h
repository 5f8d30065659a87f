// Conversion between UTF-8 and code page 1251, the single-byte encoding of every text in the
// database, by a table of the code page's upper half (bytes 0x00-0x7F are ASCII).
//
// The byte 0x98 has no character; no Unicode character is mapped to it and it converts back
// to U+FFFD.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cp1251 {

// The text in code page 1251; nullopt when it is not valid UTF-8 or holds a character that
// the code page cannot hold.
std::optional<std::string> FromUtf8(std::string_view utf8);

// The same conversion for texts written into the program itself, which are known to convert;
// a text that does not is a programming error and throws std::invalid_argument.
std::string FromUtf8Literal(std::string_view utf8);

// The text in UTF-8. Cannot fail.
std::string ToUtf8(std::string_view text);

}  // namespace cp1251
