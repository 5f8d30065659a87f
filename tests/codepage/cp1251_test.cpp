#include "codepage/cp1251.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(Cp1251, EveryByteSurvivesTheRoundTrip) {
    for (int byte = 1; byte < 256; ++byte) {
        const std::string text(1, static_cast<char>(byte));
        EXPECT_EQ(cp1251::FromUtf8(cp1251::ToUtf8(text)), text) << "byte " << byte;
        EXPECT_EQ(cp1251::FromUnicode(cp1251::ToUnicode(static_cast<unsigned char>(byte))), byte);
    }
}

TEST(Cp1251, CharactersOfTheCodePage) {
    const struct {
        unsigned char byte;
        char16_t character;
    } cases[] = {
        {0x41, u'A'},      {0x80, u'\u0402'}, {0x88, u'\u20AC'}, {0x96, u'\u2013'},
        {0x98, u'\uFFFD'}, {0xA0, u'\u00A0'}, {0xA8, u'\u0401'}, {0xB8, u'\u0451'},
        {0xB9, u'\u2116'}, {0xC0, u'\u0410'}, {0xDF, u'\u042F'}, {0xFF, u'\u044F'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp1251::ToUnicode(c.byte), c.character) << int(c.byte);
        EXPECT_EQ(cp1251::FromUnicode(c.character), c.byte) << int(c.byte);
    }
    for (char16_t character : {u'\u00E4', u'\u0100', u'\u4E2D', u'\u0098', u'\u2028'}) {
        EXPECT_EQ(cp1251::FromUnicode(character), -1) << int(character);
    }
}

TEST(Cp1251, ConvertsUtf8Texts) {
    EXPECT_EQ(cp1251::ToUtf8("\xC0\xFF\xA8\xB8\xB9"), "Ая\xD0\x81\xD1\x91\xE2\x84\x96");  // АяЁё№
    EXPECT_EQ(cp1251::FromUtf8("Файл: %s"), std::optional<std::string>("\xD4\xE0\xE9\xEB: %s"));
    EXPECT_EQ(cp1251::FromUtf8Literal("Переведен"), "\xCF\xE5\xF0\xE5\xE2\xE5\xE4\xE5\xED");
    EXPECT_EQ(cp1251::ToUtf8("\x98"), "\xEF\xBF\xBD");  // the byte without a character
}

TEST(Cp1251, RefusesTextsItCannotHold) {
    const struct {
        const char* text;
        const char* shown;  // FromUtf8ForDisplay's '?' for what does not fit
    } refused[] = {
        {"caf\xC3\xA9", "caf?"},                  // é is not in the code page
        {"[k\xC9\x98z]", "[k?z]"},                // a phonetic symbol
        {"\xF0\x9F\x98\x80!", "?!"},              // a character beyond U+FFFF
        {"\xD0", "?"},                            // a sequence cut short
        {"\xC0\x80", "?"},                        // an overlong zero
        {"\xED\xA0\x80", "?"},                    // a surrogate
        {"/home/\x80/\xD0\xAF", "/home/?/\xDF"},  // a stray continuation byte, and Я
        {"\xCF\xF0", "??"},  // a lead byte followed by another lead byte (code page 1251 "Пр")
        {"\xF4\x90\x80\x80", "?"},  // beyond U+10FFFF
    };
    for (const auto& c : refused) {
        EXPECT_EQ(cp1251::FromUtf8(c.text), std::nullopt) << c.text;
        EXPECT_EQ(cp1251::FromUtf8ForDisplay(c.text), c.shown) << c.text;
    }
    EXPECT_THROW(cp1251::FromUtf8Literal("caf\xC3\xA9"), std::invalid_argument);
}

TEST(Utf8, EncodesAndDecodesEveryLength) {
    for (const char32_t c : {U'A', U'\u0436', U'\u20AC', U'\U0001F600', U'\U0010FFFF'}) {
        std::string text;
        cp1251::AppendUtf8(text, c);
        size_t pos = 0;
        EXPECT_EQ(cp1251::NextUtf8Character(text, pos), c);
        EXPECT_EQ(pos, text.size());
    }
}

}  // namespace
