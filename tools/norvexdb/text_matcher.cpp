#include "tools/norvexdb/text_matcher.h"

#include <re2/re2.h>

#include <algorithm>

#include "codepage/case_fold.h"
#include "codepage/cp1251.h"

namespace {

class PlainMatcher : public TextMatcher {
public:
    explicit PlainMatcher(std::string folded) : m_strNeedle(std::move(folded)) {}

    std::vector<MatchSpan> Find(std::string_view text) override {
        cp1251::FoldCaseInto(text, m_strFolded);
        std::vector<MatchSpan> spans;
        for (size_t at = m_strFolded.find(m_strNeedle); at != std::string::npos;
             at = m_strFolded.find(m_strNeedle, at + m_strNeedle.size())) {
            spans.push_back({at, at + m_strNeedle.size()});
        }
        return spans;
    }

private:
    std::string m_strNeedle;
    std::string m_strFolded;
};

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

class RegexMatcher : public TextMatcher {
public:
    explicit RegexMatcher(std::unique_ptr<RE2> pattern) : m_pPattern(std::move(pattern)) {}

    std::vector<MatchSpan> Find(std::string_view text) override {
        // Every byte of the code page is one character: ASCII texts need no conversion, and
        // an offset into the UTF-8 text counts characters to give the offset into text.
        const bool ascii = IsAscii(text);
        if (!ascii) {
            m_strUtf8 = cp1251::ToUtf8(text);
        }
        const re2::StringPiece subject =
            ascii ? re2::StringPiece(text.data(), text.size()) : re2::StringPiece(m_strUtf8);
        std::vector<MatchSpan> spans;
        re2::StringPiece match;
        for (size_t at = 0; at <= subject.size();) {
            if (!m_pPattern->Match(subject, at, subject.size(), RE2::UNANCHORED, &match, 1)) {
                break;
            }
            const size_t begin = static_cast<size_t>(match.data() - subject.data());
            const size_t end = begin + match.size();
            spans.push_back(ascii
                                ? MatchSpan{begin, end}
                                : MatchSpan{Characters(subject, begin), Characters(subject, end)});
            at = end > begin ? end : NextCharacter(subject, end);
        }
        return spans;
    }

private:
    // The characters in the first bytes of a UTF-8 text.
    static size_t Characters(re2::StringPiece utf8, size_t bytes) {
        return static_cast<size_t>(std::count_if(utf8.data(), utf8.data() + bytes,
                                                 [](char c) { return (c & 0xC0) != 0x80; }));
    }
    // The offset of the character after the one at offset.
    static size_t NextCharacter(re2::StringPiece utf8, size_t offset) {
        do {
            ++offset;
        } while (offset < utf8.size() && (utf8[offset] & 0xC0) == 0x80);
        return offset;
    }

    std::unique_ptr<RE2> m_pPattern;
    std::string m_strUtf8;
};

}  // namespace

std::unique_ptr<TextMatcher> MakePlainMatcher(std::string_view utf8, std::string& error) {
    const std::optional<std::string> text = cp1251::FromUtf8(utf8);
    if (!text) {
        error = "holds characters that code page 1251 cannot hold, so no text can match";
        return nullptr;
    }
    if (text->empty()) {
        error = "is empty";
        return nullptr;
    }
    return std::make_unique<PlainMatcher>(cp1251::FoldCase(*text));
}

std::unique_ptr<TextMatcher> MakeRegexMatcher(const std::string& utf8, std::string& error) {
    RE2::Options options;
    options.set_case_sensitive(false);
    options.set_log_errors(false);
    auto pattern = std::make_unique<RE2>(utf8, options);
    if (!pattern->ok()) {
        error = pattern->error();
        return nullptr;
    }
    return std::make_unique<RegexMatcher>(std::move(pattern));
}
