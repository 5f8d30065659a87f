// Code page 1251, the single-byte code of every text the program and its database keep, and
// its conversion to and from Unicode (UTF-16 characters for the widgets, UTF-8 for program
// literals, the machine's files and the terminal), by a table of our own.
//
// Byte 0x98 has no character in the code page. It converts to U+FFFD (the replacement
// character) and U+FFFD converts back to 0x98, so such a byte survives a trip through a
// control unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cp1251 {

// The character of a byte.
char16_t ToUnicode(unsigned char byte);
// The byte of a character, or -1 when the code page has none.
int FromUnicode(char16_t character);

// The text in code page 1251; nullopt when it is not valid UTF-8 or holds a character that
// the code page cannot hold.
std::optional<std::string> FromUtf8(std::string_view utf8);

// The same conversion for showing a text that may not fit, such as a file's path: every
// character the code page cannot hold, and every malformed sequence, shows as '?'.
std::string FromUtf8ForDisplay(std::string_view utf8);

// The same conversion for texts written into the program itself, which are known to convert;
// a text that does not is a programming error and throws std::invalid_argument.
std::string FromUtf8Literal(std::string_view utf8);

// The text in UTF-8. Cannot fail.
std::string ToUtf8(std::string_view text);

// Decodes the UTF-8 character that begins at text[pos] (pos < text.size()) and moves pos past
// it; nullopt for a malformed sequence (pos then lies past its lead byte): a stray
// continuation byte, a lead byte without all its continuation bytes, an overlong form, a
// surrogate or a code beyond U+10FFFF.
std::optional<char32_t> NextUtf8Character(std::string_view text, size_t& pos);
// Appends character c (at most U+10FFFF) in UTF-8.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace cp1251
