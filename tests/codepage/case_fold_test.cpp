// Letters as the searches compare them: capitals fold to small letters, Latin and Cyrillic
// alike, ё folds to е, and nothing else changes.
#include "codepage/case_fold.h"

#include <gtest/gtest.h>

#include "codepage/cp1251.h"

namespace {

using cp1251::FoldCase;
using cp1251::FoldForSearch;
using cp1251::FoldVariant;
using cp1251::FromUtf8Literal;

// Each byte of text folded one at a time.
template <typename Fold>
std::string EachByte(const std::string& text, Fold fold) {
    std::string folded = text;
    for (char& c : folded) {
        c = fold(c);
    }
    return folded;
}

TEST(CaseFold, EachFoldingOfTheAlphabets) {
    const struct {
        const char* text;
        const char* caseFolded;
        const char* variantFolded;
        const char* searchFolded;
    } cases[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
         "abcdefghijklmnopqrstuvwxyz"},
        {"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "абвгдеёжзийклмнопрстуфхцчшщъыьэюя",
         "АБВГДЕЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "абвгдеежзийклмнопрстуфхцчшщъыьэюя"},
        {"абвгдеёжз", "абвгдеёжз", "абвгдеежз", "абвгдеежз"},
        {"ҐЄІЇЎЂЃЉЊЌЋЏЈЅ", "ґєіїўђѓљњќћџјѕ", "ҐЄІЇЎЂЃЉЊЌЋЏЈЅ", "ґєіїўђѓљњќћџјѕ"},
        {"Ёлка, ЁЛКА и елка", "ёлка, ёлка и елка", "Елка, ЕЛКА и елка", "елка, елка и елка"},
    };
    for (const auto& c : cases) {
        const std::string text = FromUtf8Literal(c.text);
        EXPECT_EQ(EachByte(text, FoldCase), FromUtf8Literal(c.caseFolded)) << c.text;
        EXPECT_EQ(EachByte(text, FoldVariant), FromUtf8Literal(c.variantFolded)) << c.text;
        EXPECT_EQ(FoldForSearch(text), FromUtf8Literal(c.searchFolded)) << c.text;
        EXPECT_EQ(EachByte(text, [](char b) { return FoldForSearch(b); }),
                  FromUtf8Literal(c.searchFolded))
            << c.text;
    }
}

TEST(CaseFold, EveryOtherByteStays) {
    const std::string others = FromUtf8Literal("0123456789 .,;:!?-+*/\\%$@#\t\n«»—–№€™©°§");
    EXPECT_EQ(FoldForSearch(others), others);
    EXPECT_EQ(FoldForSearch(std::string("\x98\x00\x7F", 3)), std::string("\x98\x00\x7F", 3));
}

TEST(CaseFold, FoldingTwiceChangesNothingMore) {
    for (int byte = 0; byte < 256; ++byte) {
        const char once = FoldForSearch(static_cast<char>(byte));
        EXPECT_EQ(FoldForSearch(once), once) << byte;
        EXPECT_EQ(FoldCase(FoldCase(static_cast<char>(byte))), FoldCase(static_cast<char>(byte)));
    }
}

}  // namespace
