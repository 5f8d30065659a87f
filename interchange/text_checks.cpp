#include "interchange/text_checks.h"

#include <cstdio>

#include "codepage/cp1251.h"

namespace interchange {

namespace {

std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

}  // namespace

std::optional<size_t> FirstInvalidUtf8(std::string_view bytes) {
    for (size_t pos = 0; pos < bytes.size();) {
        const size_t start = pos;
        if (!cp1251::NextUtf8Character(bytes, pos)) {
            return start;
        }
    }
    return std::nullopt;
}

std::string WhyNotCodePage1251(std::string_view utf8) {
    size_t characters = 0;
    for (size_t pos = 0; pos < utf8.size();) {
        const size_t start = pos;
        const std::optional<char32_t> c = cp1251::NextUtf8Character(utf8, pos);
        ++characters;
        if (!c) {
            return "byte 0x" + Hex(static_cast<unsigned char>(utf8[start]), 2) + " at byte " +
                   std::to_string(start + 1) + " is not UTF-8";
        }
        const std::string at = " at character " + std::to_string(characters);
        if (*c == 0) {
            return "the zero character" + at + " cannot be stored";
        }
        if (*c > 0xFFFF || cp1251::FromUnicode(static_cast<char16_t>(*c)) < 0) {
            return "\"" + std::string(utf8.substr(start, pos - start)) + "\" (U+" + Hex(*c, 4) +
                   ")" + at + " is not in code page 1251";
        }
    }
    return {};
}

std::string GuessEncoding(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        return "UTF-16";
    }
    size_t zeros = 0;
    size_t high = 0;   // bytes 0x80 to 0xFF
    size_t upper = 0;  // bytes 0xE0 to 0xFF: small letters in Windows-1251, capitals in KOI8-R
    size_t lower = 0;  // bytes 0xC0 to 0xDF: the other way round
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        zeros += b == 0;
        high += b >= 0x80;
        upper += b >= 0xE0;
        lower += b >= 0xC0 && b < 0xE0;
    }
    if (zeros * 8 > bytes.size()) {
        return "UTF-16";
    }
    // Letters make up most of the bytes of a Cyrillic text, and running text has far more
    // small letters than capitals.
    if (high == 0 || (upper + lower) * 4 < high * 3) {
        return {};
    }
    return upper >= lower ? "Windows-1251" : "KOI8-R";
}

}  // namespace interchange
