// Code page 1251: the table both ways, and the literals written in UTF-8.
#include "platform/cp1251.h"

#include <gtest/gtest.h>

#include "platform/qt/widget_text.h"

namespace {

TEST(Cp1251Test, EveryByteSurvivesTheTripThroughUnicode) {
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte) {
        bytes.push_back(char(byte));
    }
    EXPECT_EQ(platform::Cp1251FromUnicode(platform::UnicodeFromCp1251(bytes)), bytes);
}

TEST(Cp1251Test, CharactersOfTheCodePage) {
    struct Case {
        unsigned char byte;
        char16_t character;
    };
    const Case cases[] = {
        {0x41, u'A'},      {0x80, u'\u0402'}, {0x88, u'\u20AC'}, {0x96, u'\u2013'},
        {0xA0, u'\u00A0'}, {0xA8, u'\u0401'}, {0xB8, u'\u0451'}, {0xB9, u'\u2116'},
        {0xC0, u'\u0410'}, {0xDF, u'\u042F'}, {0xE0, u'\u0430'}, {0xFF, u'\u044F'},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(cp1251::ToUnicode(test.byte), test.character) << int(test.byte);
        EXPECT_EQ(cp1251::FromUnicode(test.character), test.byte) << int(test.byte);
    }
}

TEST(Cp1251Test, ByteWithoutCharacterIsShownAsReplacementCharacter) {
    EXPECT_EQ(cp1251::ToUnicode(0x98), u'\uFFFD');
    EXPECT_EQ(cp1251::FromUnicode(u'\uFFFD'), 0x98);
}

TEST(Cp1251Test, CharactersOutsideTheCodePageHaveNoByte) {
    for (char16_t character : {u'\u00E4', u'\u0100', u'\u4E2D', u'\u0098', u'\u2028'}) {
        EXPECT_EQ(cp1251::FromUnicode(character), -1) << int(character);
    }
    EXPECT_FALSE(platform::FitsCp1251(u"Привет, мир ä"));
    EXPECT_TRUE(platform::FitsCp1251(u"Привет, «мир» №1 — €"));
}

TEST(Cp1251Test, LiteralsInUtf8) {
    EXPECT_EQ(Cp1251FromUtf8("Переведен"), "\xCF\xE5\xF0\xE5\xE2\xE5\xE4\xE5\xED");
    EXPECT_EQ(Cp1251FromUtf8("Ёё №"), "\xA8\xB8 \xB9");
    EXPECT_EQ(Cp1251FromUtf8("a\xC3\xA4z"), "a?z");          // ä: not in the code page
    EXPECT_EQ(Cp1251FromUtf8("a\xF0\x9F\x98\x80z"), "a?z");  // beyond 16 bits
    EXPECT_EQ(Cp1251FromUtf8("a\xD0"), "a?");                // cut short
}

}  // namespace
