// What find matches: plain texts and regular expressions over texts of code page 1251, with
// the case of Latin and Cyrillic letters folded, ё taken for е, and words of every alphabet for
// \w, \W, \b and \B.
#include "tools/norvexdb/text_matcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "codepage/cp1251.h"

namespace {

using Spans = std::vector<MatchSpan>;

// The matches of a matcher in a text given in UTF-8, as spans of characters.
Spans Matches(TextMatcher& matcher, const char* utf8) {
    return matcher.Find(cp1251::FromUtf8Literal(utf8));
}

struct MatchCase {
    const char* pattern;
    const char* text;
    Spans expected;
};

void ExpectMatches(bool regex, const std::vector<MatchCase>& cases) {
    for (const MatchCase& c : cases) {
        std::string error;
        const std::unique_ptr<TextMatcher> matcher =
            regex ? MakeRegexMatcher(c.pattern, error) : MakePlainMatcher(c.pattern, error);
        ASSERT_NE(matcher, nullptr) << c.pattern << ": " << error;
        const Spans found = Matches(*matcher, c.text);
        EXPECT_EQ(found.size(), c.expected.size()) << c.pattern << " in " << c.text;
        EXPECT_TRUE(found == c.expected) << c.pattern << " in " << c.text;
    }
}

TEST(TextMatcher, PlainTextsFoldCaseAndYo) {
    ExpectMatches(false, {
                             {"ёлка", "Елка и ЁЛКА", {{0, 4}, {7, 11}}},
                             {"ФАЙЛ", "Файл, файлы", {{0, 4}, {6, 10}}},
                             {"Save", "save as SAVE", {{0, 4}, {8, 12}}},
                             {"файл", "папка", {}},
                         });
}

TEST(TextMatcher, RegularExpressionsKnowCyrillicWords) {
    ExpectMatches(true, {
                            // \b after and before Cyrillic letters
                            {"файла\\b", "Нет файла.", {{4, 9}}},
                            {"файла\\b", "файлами", {}},
                            {"\\bфайл", "файл, подфайл", {{0, 4}}},
                            {"\\Bал\\B", "налог ал", {{1, 3}}},
                            {"\\b", "аб вг", {{0, 0}, {2, 2}, {3, 3}, {5, 5}}},
                            {"\\bа$", "б а", {{2, 3}}},
                            {"(?m)^б\\b", "а\nб в", {{2, 3}}},
                            // \w and \W
                            {"\\w+", "Ёлка 2 ели_x", {{0, 4}, {5, 6}, {7, 12}}},
                            {"\\W", "а-б", {{1, 2}}},
                            {"[\\w-]+", "как-то раз", {{0, 6}, {7, 10}}},
                            {"[[:word:]]+", "да нет", {{0, 2}, {3, 6}}},
                            // '_' is a word character; a match that begins in the middle of
                            // the marks around a character is none
                            {"_\\B", "х_", {}},
                            {"\\B_", "х_", {{1, 2}}},
                            {"_\\b", "x_", {{1, 2}}},
                            // ё is е, in the text and in the pattern; case folds by Unicode
                            {"ё", "елка и ёлка", {{0, 1}, {7, 8}}},
                            {"ЁЛКА", "ёлка", {{0, 4}}},
                            {"[а-я]+", "ёжик Ёж", {{0, 4}, {5, 7}}},
                            {"[ё]", "е", {{0, 1}}},
                            // the rest of RE2's syntax is RE2's
                            {"x*", "ab", {{0, 0}, {1, 1}, {2, 2}}},
                            {"\\Q.*\\E", "a.*b", {{1, 3}}},
                            {"a{2}", "aaa", {{0, 2}}},
                            {"{x}", "{x}", {{0, 3}}},
                            {"сохранить( как)?", "Сохранить как...", {{0, 13}}},
                            {"\\x{44}\\pL", "adda", {{1, 3}}},
                        });
}

TEST(TextMatcher, RefusesWhatCannotBeSearched) {
    const struct {
        const char* pattern;
        const char* named;  // what the error names
    } cases[] = {
        {"(unclosed", "missing )"},
        {"a\\C", "\\C"},
        {"[\\W]", "\\W"},
        {"[[:^word:]]", "[:^word:]"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(MakeRegexMatcher(c.pattern, error), nullptr) << c.pattern;
        EXPECT_NE(error.find(c.named), std::string::npos) << c.pattern << ": " << error;
    }
    std::string error;
    EXPECT_EQ(MakePlainMatcher("日本", error), nullptr);
    EXPECT_EQ(MakePlainMatcher("", error), nullptr);
}

}  // namespace
