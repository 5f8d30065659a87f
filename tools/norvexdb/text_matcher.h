// What find looks for in a text of the database: a plain text or a regular expression, either
// without regard to the case of Latin and Cyrillic letters, and taking ё for е.
//
// A plain text is compared in code page 1251 after folding both sides as every search folds
// them (codepage/case_fold.h).
//
// A regular expression is RE2's syntax, run over the text in UTF-8, case-insensitive by
// Unicode's rules (so Cyrillic letters fold too); RE2 runs in time linear in the text, whatever
// the pattern. Words are words of any alphabet: \w is a letter or digit of any alphabet or '_',
// \W any other character, and \b and \B stand between such characters as they do between Latin
// ones (RE2's own are ASCII-only); the bracketed [[:word:]] follows \w, the other bracketed
// classes stay RE2's. Every ё of the text reads as е (and Ё as Е), and an ё written in the
// pattern stands for е, so that "ёлка", "елка" and [а-я]+ find both spellings. \C (one byte of
// a character) is refused: the texts are searched by characters.
//
// A matcher keeps buffers of its own and is used on one thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A match: bytes [begin, end) of the text in code page 1251.
struct MatchSpan {
    size_t begin;
    size_t end;

    bool operator==(const MatchSpan&) const = default;
};

class TextMatcher {
public:
    virtual ~TextMatcher() = default;
    // The matches in text (code page 1251), in order and not overlapping; empty when none. A
    // regular expression that matches the empty text matches every text, with empty spans.
    virtual std::vector<MatchSpan> Find(std::string_view text) = 0;
};

// A matcher of a plain text given in UTF-8; null, with error set, when the text is empty or
// holds characters that code page 1251 cannot hold (no text of the database could match).
std::unique_ptr<TextMatcher> MakePlainMatcher(std::string_view utf8, std::string& error);
// A matcher of a regular expression given in UTF-8; null, with error set, when it does not
// compile or uses \C, or \W inside brackets (which RE2's brackets cannot say for every
// alphabet).
std::unique_ptr<TextMatcher> MakeRegexMatcher(const std::string& utf8, std::string& error);
