#include "platform/cp1251.h"

#include <array>
#include <cstdint>

namespace {

constexpr char16_t kUnmapped = 0xFFFD;

// Bytes 0x80 to 0xBF; 0xC0 to 0xFF are U+0410 to U+044F in order.
constexpr std::array<char16_t, 64> kHighBytes = {
    0x0402,    0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC,    0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452,    0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    kUnmapped, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0,    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401,    0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0,    0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451,    0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
};

constexpr unsigned char kFirstHighByte = 0x80;
constexpr unsigned char kFirstCyrillicByte = 0xC0;
constexpr char16_t kFirstCyrillic = 0x0410;
constexpr char16_t kLastCyrillic = 0x044F;

// Decodes the UTF-8 sequence at text[pos] and advances pos past it; U+FFFF (which the code
// page lacks) for a malformed one.
char32_t NextCodePoint(std::string_view text, size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) {
        return lead;
    }
    int length = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (length < 0) {
        return 0xFFFF;
    }
    char32_t code = lead & (0x3F >> length);
    for (; length > 0; --length) {
        if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) {
            return 0xFFFF;
        }
        code = (code << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
    return code;
}

}  // namespace

namespace cp1251 {

char16_t ToUnicode(unsigned char byte) {
    if (byte < kFirstHighByte) {
        return byte;
    }
    if (byte >= kFirstCyrillicByte) {
        return char16_t(kFirstCyrillic + (byte - kFirstCyrillicByte));
    }
    return kHighBytes[byte - kFirstHighByte];
}

int FromUnicode(char16_t character) {
    if (character < kFirstHighByte) {
        return character;
    }
    if (character >= kFirstCyrillic && character <= kLastCyrillic) {
        return kFirstCyrillicByte + (character - kFirstCyrillic);
    }
    for (size_t i = 0; i < kHighBytes.size(); ++i) {
        if (kHighBytes[i] == character) {
            return int(kFirstHighByte + i);
        }
    }
    return -1;
}

}  // namespace cp1251

std::string Cp1251FromUtf8(std::string_view utf8) {
    std::string result;
    result.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        const char32_t code = NextCodePoint(utf8, pos);
        const int byte = code <= 0xFFFF ? cp1251::FromUnicode(char16_t(code)) : -1;
        result.push_back(byte >= 0 ? char(byte) : '?');
    }
    return result;
}
