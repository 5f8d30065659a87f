// Code page 1251, the single-byte code of every text the program keeps, and its conversion to
// and from Unicode. The layer converts at the widget boundary; the program sees only CP1251.
//
// Byte 0x98 has no character in the code page. So that such a byte survives a trip through
// a control unchanged, it is shown as U+FFFD (the replacement character) and U+FFFD converts
// back to 0x98.
#pragma once

#include <string>
#include <string_view>

namespace cp1251 {

// The character of a byte.
char16_t ToUnicode(unsigned char byte);
// The byte of a character, or -1 when the code page has none.
int FromUnicode(char16_t character);

}  // namespace cp1251

// A program literal written in UTF-8, in CP1251. Characters the code page lacks and malformed
// UTF-8 become '?'; a literal is meant to hold none.
std::string Cp1251FromUtf8(std::string_view utf8);
