// Letter case in code page 1251: capitals fold to small letters, Latin and Cyrillic alike, and
// nothing else changes.
#include "codepage/case_fold.h"

#include <gtest/gtest.h>

#include "codepage/cp1251.h"

namespace {

using cp1251::FoldCase;
using cp1251::FromUtf8Literal;

TEST(CaseFold, CapitalsFoldToTheirSmallLetters) {
    const struct {
        const char* capitals;
        const char* small;
    } alphabets[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"},
        {"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"},
        {"ҐЄІЇЎЂЃЉЊЌЋЏЈЅ", "ґєіїўђѓљњќћџјѕ"},
    };
    for (const auto& alphabet : alphabets) {
        EXPECT_EQ(FoldCase(FromUtf8Literal(alphabet.capitals)), FromUtf8Literal(alphabet.small))
            << alphabet.capitals;
        EXPECT_EQ(FoldCase(FromUtf8Literal(alphabet.small)), FromUtf8Literal(alphabet.small));
    }
}

TEST(CaseFold, EveryOtherByteStays) {
    const std::string others = FromUtf8Literal("0123456789 .,;:!?-+*/\\%$@#\t\n«»—–№€™©°§");
    EXPECT_EQ(FoldCase(others), others);
    EXPECT_EQ(FoldCase(std::string("\x98\x00\x7F", 3)), std::string("\x98\x00\x7F", 3));
}

TEST(CaseFold, FoldingTwiceChangesNothingMore) {
    for (int byte = 0; byte < 256; ++byte) {
        const char once = FoldCase(static_cast<char>(byte));
        EXPECT_EQ(FoldCase(once), once) << byte;
    }
}

}  // namespace
