#include "codepage/cp1251.h"

#include <cstdint>
#include <stdexcept>

namespace cp1251 {
namespace {

// The characters of bytes 0x80 to 0xFF.
constexpr char16_t kUpperHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 0xC0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // 0xC8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // 0xD0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // 0xD8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // 0xE0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // 0xE8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // 0xF0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // 0xF8
};

constexpr char16_t kReplacement = 0xFFFD;
constexpr unsigned char kByteWithoutCharacter = 0x98;
// А, at byte 0xC0, opens the 64 letters А to я, which stand in Unicode order.
constexpr char16_t kFirstLetter = 0x0410;

}  // namespace

std::optional<char32_t> NextUtf8Character(std::string_view text, size_t& pos) {
    const auto lead = static_cast<uint8_t>(text[pos++]);
    if (lead < 0x80) {
        return lead;
    }
    int trailing;
    char32_t c;
    char32_t smallest;
    if ((lead & 0xE0) == 0xC0) {
        trailing = 1, c = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        trailing = 2, c = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        trailing = 3, c = lead & 0x07, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    for (int i = 0; i < trailing; ++i) {
        if (pos >= text.size() || (static_cast<uint8_t>(text[pos]) & 0xC0) != 0x80) {
            return std::nullopt;
        }
        c = c << 6 | (static_cast<uint8_t>(text[pos++]) & 0x3F);
    }
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return std::nullopt;
    }
    return c;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

namespace {

// The text in the code page. Every character it cannot hold and every malformed sequence
// becomes substitute; with substitute 0 the first of them makes the result nothing.
std::optional<std::string> Convert(std::string_view utf8, char substitute) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        if (static_cast<uint8_t>(utf8[pos]) < 0x80) {  // the common case: a run of ASCII
            const size_t start = pos;
            while (pos < utf8.size() && static_cast<uint8_t>(utf8[pos]) < 0x80) {
                ++pos;
            }
            out.append(utf8, start, pos - start);
            continue;
        }
        const std::optional<char32_t> c = NextUtf8Character(utf8, pos);
        const int byte = c && *c <= 0xFFFF ? FromUnicode(static_cast<char16_t>(*c)) : -1;
        if (byte < 0 && substitute == 0) {
            return std::nullopt;
        }
        out += byte >= 0 ? static_cast<char>(byte) : substitute;
    }
    return out;
}

}  // namespace

char16_t ToUnicode(unsigned char byte) {
    return byte < 0x80 ? byte : kUpperHalf[byte - 0x80];
}

int FromUnicode(char16_t character) {
    if (character < 0x80) {
        return character;
    }
    if (character >= kFirstLetter && character < kFirstLetter + 64) {  // the common case: А to я
        return 0xC0 + (character - kFirstLetter);
    }
    if (character == kReplacement) {
        return kByteWithoutCharacter;
    }
    for (int i = 0; i < 64; ++i) {  // 0xC0 to 0xFF are the letters above
        if (kUpperHalf[i] == character) {
            return 0x80 + i;
        }
    }
    return -1;
}

std::optional<std::string> FromUtf8(std::string_view utf8) {
    return Convert(utf8, 0);
}

std::string FromUtf8ForDisplay(std::string_view utf8) {
    return *Convert(utf8, '?');
}

std::string FromUtf8Literal(std::string_view utf8) {
    std::optional<std::string> text = FromUtf8(utf8);
    if (!text) {
        throw std::invalid_argument("text not in code page 1251: " + std::string(utf8));
    }
    return std::move(*text);
}

std::string ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (const char byte : text) {
        AppendUtf8(out, ToUnicode(static_cast<unsigned char>(byte)));
    }
    return out;
}

}  // namespace cp1251
