// What find looks for in a text of the database: a plain text or a regular expression, either
// without regard to the case of Latin and Cyrillic letters.
//
// A plain text is compared in code page 1251 after folding both sides (codepage/case_fold.h). A
// regular expression is RE2's syntax, run in UTF-8 over the text converted, case-insensitive by
// Unicode's rules (so Cyrillic letters fold too); RE2 runs in time linear in the text, whatever
// the pattern. A matcher keeps buffers of its own and is used on one thread.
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
// compile.
std::unique_ptr<TextMatcher> MakeRegexMatcher(const std::string& utf8, std::string& error);
