#include "tools/norvexdb/text_matcher.h"

#include <re2/re2.h>

#include <algorithm>

#include "codepage/case_fold.h"
#include "codepage/cp1251.h"
#include "tools/norvexdb/word_pattern.h"

namespace {

class PlainMatcher : public TextMatcher {
public:
    explicit PlainMatcher(std::string folded) : m_strNeedle(std::move(folded)) {}

    std::vector<MatchSpan> Find(std::string_view text) override {
        cp1251::FoldForSearchInto(text, m_strFolded);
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

// Where the bytes of a subject fall in its text, found walking forward through both, for
// offsets asked in increasing order: matches are few, so no table of every byte is made.
class CharacterWalk {
public:
    CharacterWalk(std::string_view text, bool spelled) : m_text(text), m_bSpelled(spelled) {}

    // The text's character that begins at this offset of the subject, or -1 inside one.
    int64_t CharacterAt(size_t offset) {
        WalkTo(offset);
        return m_nByte == offset ? static_cast<int64_t>(m_nCharacter) : -1;
    }
    // The first offset after offset where a character begins, the subject's end, or past it.
    size_t NextCharacter(size_t offset) {
        WalkTo(offset + 1);
        return std::max(m_nByte, offset + 1);
    }

private:
    void WalkTo(size_t offset) {
        while (m_nByte < offset && m_nCharacter < m_text.size()) {
            m_nByte += SpelledLength(m_text[m_nCharacter++], m_bSpelled);
        }
    }

    std::string_view m_text;
    bool m_bSpelled;
    size_t m_nByte = 0;  // where character m_nCharacter begins in the subject
    size_t m_nCharacter = 0;
};

class RegexMatcher : public TextMatcher {
public:
    // spelled: null when the pattern has no \b or \B.
    RegexMatcher(std::unique_ptr<RE2> direct, std::unique_ptr<RE2> spelled)
        : m_pDirect(std::move(direct)), m_pSpelled(std::move(spelled)) {}

    std::vector<MatchSpan> Find(std::string_view text) override {
        // An ASCII text is its own UTF-8, holds no ё, and RE2's own \b is right over it: it is
        // searched as it is, each byte a character.
        if (IsAscii(text)) {
            return Find(*m_pDirect, text, CharacterWalk(text, false));
        }
        const bool spelled = m_pSpelled != nullptr;
        SpellText(text, spelled, m_strSubject);
        return Find(spelled ? *m_pSpelled : *m_pDirect, m_strSubject, CharacterWalk(text, spelled));
    }

private:
    static std::vector<MatchSpan> Find(const RE2& pattern, std::string_view text,
                                       CharacterWalk walk) {
        const re2::StringPiece subject(text.data(), text.size());
        std::vector<MatchSpan> spans;
        re2::StringPiece match;
        for (size_t at = 0; at <= subject.size();) {
            if (!pattern.Match(subject, at, subject.size(), RE2::UNANCHORED, &match, 1)) {
                break;
            }
            const size_t begin = static_cast<size_t>(match.data() - subject.data());
            const size_t end = begin + match.size();
            const int64_t first = walk.CharacterAt(begin);
            const int64_t last = first >= 0 ? walk.CharacterAt(end) : -1;
            if (last >= 0) {
                spans.push_back({static_cast<size_t>(first), static_cast<size_t>(last)});
                if (end > begin) {
                    at = end;
                    continue;
                }
            }
            at = walk.NextCharacter(begin);
        }
        return spans;
    }

    std::unique_ptr<RE2> m_pDirect;
    std::unique_ptr<RE2> m_pSpelled;
    std::string m_strSubject;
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
    return std::make_unique<PlainMatcher>(cp1251::FoldForSearch(*text));
}

std::unique_ptr<TextMatcher> MakeRegexMatcher(const std::string& utf8, std::string& error) {
    RE2::Options options;
    options.set_case_sensitive(false);
    options.set_log_errors(false);
    // The pattern as it was given, for RE2's own word on what is wrong with it.
    if (const RE2 given(utf8, options); !given.ok()) {
        error = given.error();
        return nullptr;
    }
    const std::optional<WordPattern> rewritten = MakeWordPattern(utf8, error);
    if (!rewritten) {
        return nullptr;
    }
    auto direct = std::make_unique<RE2>(rewritten->direct, options);
    auto spelled =
        rewritten->spelled.empty() ? nullptr : std::make_unique<RE2>(rewritten->spelled, options);
    for (const RE2* pattern : {direct.get(), spelled.get()}) {
        if (pattern != nullptr && !pattern->ok()) {
            error = pattern->error();
            return nullptr;
        }
    }
    return std::make_unique<RegexMatcher>(std::move(direct), std::move(spelled));
}
