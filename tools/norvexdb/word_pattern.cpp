#include "tools/norvexdb/word_pattern.h"

#include <re2/re2.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "codepage/case_fold.h"
#include "codepage/cp1251.h"

namespace {

// The word characters, as the inside of brackets: letters and digits of every alphabet, '_'.
constexpr std::string_view kWordCharacters = "\\p{L}\\p{N}_";

constexpr char kWordMark = '_';
constexpr char kOtherMark = '\x1F';
// The marks around a spelled character, as a class.
constexpr std::string_view kMarks = "[_\\x1F\\n]";

constexpr std::string_view kSmallYo = "ё";
constexpr std::string_view kCapitalYo = "Ё";
constexpr std::string_view kSmallYe = "е";
constexpr std::string_view kCapitalYe = "Е";

// The length of the UTF-8 character that begins with lead (1 for a stray byte).
size_t CharacterLength(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    return byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsOctalDigit(char c) {
    return c >= '0' && c <= '7';
}

// The length of the escape that begins with the backslash at `at`: \pL, \p{Greek}, \x41,
// \x{10FFFF}, up to three octal digits, or one character.
size_t EscapeLength(std::string_view pattern, size_t at) {
    if (at + 1 >= pattern.size()) {
        return 1;
    }
    const char kind = pattern[at + 1];
    const bool argument = kind == 'p' || kind == 'P' || kind == 'x';
    if (argument && at + 2 < pattern.size() && pattern[at + 2] == '{') {
        const size_t close = pattern.find('}', at + 2);
        return close == std::string_view::npos ? pattern.size() - at : close + 1 - at;
    }
    size_t length = 1 + CharacterLength(kind);
    if (kind == 'p' || kind == 'P') {
        length = at + 2 < pattern.size() ? 2 + CharacterLength(pattern[at + 2]) : 2;
    } else if (kind == 'x') {
        length = 4;
    } else if (IsOctalDigit(kind)) {
        while (length < 4 && at + length < pattern.size() && IsOctalDigit(pattern[at + length])) {
            ++length;
        }
    }
    return std::min(length, pattern.size() - at);
}

// A character written in the pattern as the texts have it: ё as е, Ё as Е.
std::string FoldedLiteral(std::string_view character) {
    return std::string(character == kSmallYo     ? kSmallYe
                       : character == kCapitalYo ? kCapitalYe
                                                 : character);
}

// Reads a pattern element by element and writes it again: \w and \W as Unicode classes, ё as
// е, and, once the whole pattern is read, every element that takes a character in spelled form
// when a \b or \B was among them.
class PatternRewriter {
public:
    explicit PatternRewriter(std::string_view pattern) : m_pattern(pattern) {}

    std::optional<WordPattern> Rewrite(std::string& error) {
        while (m_at < m_pattern.size() && m_error.empty()) {
            ReadElement();
        }
        if (!m_error.empty()) {
            error = m_error;
            return std::nullopt;
        }
        WordPattern result;
        for (const Element& element : m_elements) {
            result.direct += element.text;
            if (m_bSpelled) {
                result.spelled +=
                    element.takesCharacter
                        ? "(?:" + std::string(kMarks) + element.text + std::string(kMarks) + ")"
                        : element.text;
            }
        }
        return result;
    }

private:
    // What the pattern holds: a character (a literal, a class, '.', an escape that stands for
    // one) or anything else (an assertion, a group's bracket, '|', a repetition).
    struct Element {
        std::string text;
        bool takesCharacter;
    };

    void ReadElement() {
        const char c = m_pattern[m_at];
        if (c == '\\') {
            ReadEscape();
        } else if (c == '[') {
            ReadClass();
        } else if (c == '{') {
            ReadBrace();
        } else if (c == '(') {
            ReadGroupOpening();
        } else if (std::string_view("^$|)*+?").find(c) != std::string_view::npos) {
            Add(Take(1), false);
        } else if (c == '.') {
            Add(Take(1), true);
        } else {
            Add(FoldedLiteral(Take(CharacterLength(c))), true);
        }
    }

    void ReadEscape() {
        const std::string_view escape = Take(EscapeLength(m_pattern, m_at));
        if (escape == "\\Q") {
            ReadQuotedRun();
        } else if (escape == "\\b" || escape == "\\B") {
            m_bSpelled = true;
            Add(escape, false);
        } else if (escape == "\\A" || escape == "\\z" || escape == "\\") {
            Add(escape, false);
        } else if (escape == "\\w") {
            Add("[" + std::string(kWordCharacters) + "]", true);
        } else if (escape == "\\W") {
            Add("[^" + std::string(kWordCharacters) + "]", true);
        } else if (escape == "\\C") {
            m_error =
                "\\C (one byte of a character) cannot be searched for: the texts are "
                "searched by characters";
        } else {
            Add(escape, true);
        }
    }

    // \Q...\E: every character up to \E (or the end) stands for itself.
    void ReadQuotedRun() {
        const size_t end = std::min(m_pattern.find("\\E", m_at), m_pattern.size());
        while (m_at < end) {
            const std::string_view character = Take(CharacterLength(m_pattern[m_at]));
            if (character.size() == 1 && !std::isalnum(static_cast<unsigned char>(character[0]))) {
                char code[16];
                std::snprintf(code, sizeof code, "\\x{%02X}",
                              static_cast<unsigned char>(character[0]));
                Add(code, true);
            } else {
                Add(FoldedLiteral(character), true);
            }
        }
        Take(2);
    }

    // [...] takes one character. A ']' right after '[' or '[^' is one of its characters.
    void ReadClass() {
        size_t at = m_at + 1;
        at += at < m_pattern.size() && m_pattern[at] == '^';
        at += at < m_pattern.size() && m_pattern[at] == ']';
        std::string text(m_pattern.substr(m_at, at - m_at));
        bool smallYo = false;
        bool capitalYo = false;
        while (at < m_pattern.size() && m_pattern[at] != ']' && m_error.empty()) {
            std::string_view part;
            if (m_pattern[at] == '\\') {
                part = m_pattern.substr(at, EscapeLength(m_pattern, at));
            } else if (m_pattern.substr(at, 2) == "[:") {
                const size_t close = m_pattern.find(":]", at);
                part =
                    m_pattern.substr(at, close == std::string_view::npos ? close : close + 2 - at);
            } else {
                part = m_pattern.substr(at, CharacterLength(m_pattern[at]));
                smallYo = smallYo || part == kSmallYo;
                capitalYo = capitalYo || part == kCapitalYo;
            }
            text += ClassPart(part);
            at += part.size();
        }
        text += smallYo ? kSmallYe : "";
        text += capitalYo ? kCapitalYe : "";
        m_at = at;
        Add(text + std::string(Take(1)), true);
    }

    // A part of a class as it is written again: the word characters for \w and [:word:].
    std::string ClassPart(std::string_view part) {
        if (part == "\\w" || part == "[:word:]") {
            return std::string(kWordCharacters);
        }
        if (part == "\\W" || part == "[:^word:]") {
            m_error = std::string(part) +
                      " inside brackets cannot say \"not a word character\" of every alphabet; "
                      "write [^\\w...] instead";
        }
        return std::string(part);
    }

    // {n}, {n,} and {n,m} repeat; any other '{' is a character.
    void ReadBrace() {
        size_t at = m_at + 1;
        const size_t digits = at;
        while (at < m_pattern.size() && IsDigit(m_pattern[at])) {
            ++at;
        }
        bool repetition = at > digits;
        if (repetition && at < m_pattern.size() && m_pattern[at] == ',') {
            for (++at; at < m_pattern.size() && IsDigit(m_pattern[at]);) {
                ++at;
            }
        }
        repetition = repetition && at < m_pattern.size() && m_pattern[at] == '}';
        if (repetition) {
            Add(Take(at + 1 - m_at), false);
        } else {
            Take(1);
            Add("\\{", true);
        }
    }

    // "(", "(?:", "(?i)", "(?i-s:", "(?P<name>", "(?<name>": none takes a character.
    void ReadGroupOpening() {
        size_t at = m_at + 1;
        if (at < m_pattern.size() && m_pattern[at] == '?') {
            const size_t end = m_pattern.find_first_of(">:)", at);
            at = end == std::string_view::npos ? m_pattern.size() : end + 1;
        }
        Add(Take(at - m_at), false);
    }

    std::string_view Take(size_t length) {
        const std::string_view taken = m_pattern.substr(m_at, length);
        m_at += taken.size();
        return taken;
    }

    void Add(std::string_view text, bool takesCharacter) {
        m_elements.push_back({std::string(text), takesCharacter});
    }

    std::string_view m_pattern;
    size_t m_at = 0;
    std::vector<Element> m_elements;
    bool m_bSpelled = false;
    std::string m_error;
};

// What a byte of the database's code page becomes in a subject: its character in UTF-8 (ё
// read as е), alone and spelled with its marks.
struct CharacterForms {
    std::string utf8;
    std::string spelled;
};

const std::array<CharacterForms, 256>& FormsOfBytes() {
    static const std::array<CharacterForms, 256> forms = [] {
        const RE2 word("[" + std::string(kWordCharacters) + "]");
        std::array<CharacterForms, 256> table;
        for (int byte = 0; byte < 256; ++byte) {
            const char c = cp1251::FoldVariant(static_cast<char>(byte));
            const std::string utf8 = cp1251::ToUtf8(std::string_view(&c, 1));
            const char mark = c == '\n'                    ? '\n'
                              : RE2::FullMatch(utf8, word) ? kWordMark
                                                           : kOtherMark;
            table[byte] = {utf8, mark + utf8 + mark};
        }
        return table;
    }();
    return forms;
}

}  // namespace

std::optional<WordPattern> MakeWordPattern(std::string_view utf8, std::string& error) {
    return PatternRewriter(utf8).Rewrite(error);
}

void SpellText(std::string_view cp1251, bool spelled, std::string& subject) {
    const std::array<CharacterForms, 256>& forms = FormsOfBytes();
    subject.clear();
    for (const char c : cp1251) {
        const CharacterForms& form = forms[static_cast<unsigned char>(c)];
        subject += spelled ? form.spelled : form.utf8;
    }
}

size_t SpelledLength(char cp1251, bool spelled) {
    const CharacterForms& form = FormsOfBytes()[static_cast<unsigned char>(cp1251)];
    return spelled ? form.spelled.size() : form.utf8.size();
}
