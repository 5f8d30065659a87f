#include "tools/codepage/cp1251.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(Cp1251, EveryByteWithACharacterSurvivesTheRoundTrip) {
    for (int byte = 1; byte < 256; ++byte) {
        if (byte == 0x98) {
            continue;
        }
        const std::string text(1, static_cast<char>(byte));
        EXPECT_EQ(cp1251::FromUtf8(cp1251::ToUtf8(text)), text) << "byte " << byte;
    }
}

TEST(Cp1251, ConvertsKnownCharacters) {
    EXPECT_EQ(cp1251::ToUtf8("\xC0\xFF\xA8\xB8\xB9"), "Ая\xD0\x81\xD1\x91\xE2\x84\x96");  // АяЁё№
    EXPECT_EQ(cp1251::FromUtf8("Файл: %s"), std::optional<std::string>("\xD4\xE0\xE9\xEB: %s"));
    EXPECT_EQ(cp1251::ToUtf8("\x98"), "\xEF\xBF\xBD");  // the byte without a character
}

TEST(Cp1251, RefusesTextsItCannotHold) {
    const char* const refused[] = {
        "caf\xC3\xA9",       // é is not in the code page
        "[k\xC9\x98z]",      // a phonetic symbol
        "\xF0\x9F\x98\x80",  // a character beyond U+FFFF
        "\xD0",              // a sequence cut short
        "\xC0\x80",          // an overlong zero
        "\xED\xA0\x80",      // a surrogate
        "\x80",              // a stray continuation byte
    };
    for (const char* text : refused) {
        EXPECT_EQ(cp1251::FromUtf8(text), std::nullopt) << text;
    }
    EXPECT_THROW(cp1251::FromUtf8Literal("caf\xC3\xA9"), std::invalid_argument);
}

}  // namespace
