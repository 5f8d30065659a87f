// Code page 1251 at the widget boundary.
#include "codepage/cp1251.h"

#include <gtest/gtest.h>

#include "platform/qt/widget_text.h"

namespace {

TEST(Cp1251Test, EveryByteSurvivesTheTripThroughUnicode) {
    std::string bytes;
    // Covers all 256 byte values, so no byte may be lost or replaced on the way through Unicode.
    for (int byte = 0; byte < 256; ++byte) {
        bytes.push_back(char(byte));
    }
    EXPECT_EQ(platform::Cp1251FromUnicode(platform::UnicodeFromCp1251(bytes)), bytes);
}

TEST(Cp1251Test, TypedTextFitsOnlyWhenEveryCharacterHasAByte) {
    // One foreign character, the trailing ä, is enough to make the whole string not fit.
    EXPECT_FALSE(platform::FitsCp1251(u"Привет, мир ä"));
    EXPECT_TRUE(platform::FitsCp1251(u"Привет, «мир» №1 — €"));
}

}  // namespace
