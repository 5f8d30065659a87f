#include "qa/ui_checks.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "qa/format_tokens.h"
#include "qa/text_rules.h"

namespace qa {
namespace {

// White space written so that a person sees it: "\n", "\t", "\xA0" for the no-break space.
std::string Shown(std::string_view blank) {
    std::string shown = "\"";
    for (const char c : blank) {
        shown += c == '\n'     ? "\\n"
                 : c == '\t'   ? "\\t"
                 : c == '\r'   ? "\\r"
                 : c == '\xA0' ? "\\xA0"
                               : std::string(1, c);
    }
    return shown + "\"";
}

struct LineEnds {
    size_t crlf = 0;
    size_t lf = 0;  // LF alone

    // The line ends inside the text, white space at either end left out.
    explicit LineEnds(std::string_view text) {
        text.remove_prefix(LeadingSpace(text).size());
        text.remove_suffix(TrailingSpace(text).size());
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                (i > 0 && text[i - 1] == '\r' ? crlf : lf) += 1;
            }
        }
    }
    bool Any() const { return crlf + lf > 0; }
};

// A source this short is a label or a message, not a help text that a translation wraps anew.
constexpr size_t kLongestLabel = 50;

std::string LineEndsMessage(std::string_view source, std::string_view translation) {
    const LineEnds inSource(source);
    const LineEnds inTranslation(translation);
    if (source.size() < kLongestLabel && inSource.Any() != inTranslation.Any()) {
        return inSource.Any() ? "the source has several lines, the translation one"
                              : "the source is one line, the translation has several";
    }
    if (inSource.crlf > 0 && inSource.lf == 0 && inTranslation.lf > 0) {
        return "the source's lines end with CR LF, some of the translation's with LF alone";
    }
    if (inSource.lf > 0 && inSource.crlf == 0 && inTranslation.crlf > 0) {
        return "the source's lines end with LF, some of the translation's with CR LF";
    }
    return {};
}

struct Accelerator {
    char marker;  // '&' or '_'
    char letter;
};

bool IsWordCharacter(char c) {
    return IsLetter(c) || IsDigit(c) || c == '_';
}

// Whether an entity ("&amp;", "&#160;") begins at text[at].
bool IsEntityAt(std::string_view text, size_t at) {
    constexpr size_t kLongestEntity = 16;
    const std::vector<FormatToken> tokens = FormatTokens(text.substr(at, kLongestEntity));
    return !tokens.empty() && tokens.front().position == 0 &&
           tokens.front().kind == TokenKind::entity;
}

std::vector<Accelerator> Accelerators(std::string_view text) {
    std::vector<Accelerator> found;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        const char next = text[i + 1];
        if (text[i] == '&') {
            if (next == '&') {
                ++i;  // "&&" is an ampersand
            } else if ((IsLetter(next) || IsDigit(next)) && !IsEntityAt(text, i)) {
                found.push_back({'&', next});
            }
        } else if (text[i] == '_' && IsLetter(next) && (i == 0 || !IsWordCharacter(text[i - 1]))) {
            found.push_back({'_', next});
        }
    }
    return found;
}

std::string Marked(const Accelerator& accelerator) {
    return std::string("\"") + accelerator.marker + accelerator.letter + "\"";
}

// The words of a text that follow themselves, in any case, with one white-space character
// between (a wider gap lines up the columns of a help text: "--file=FILE  FILE is...").
std::vector<std::string> DoubledWords(std::string_view text) {
    const std::string masked = MaskFormatTokens(text);
    const std::vector<std::string_view> words = Words(masked);
    std::vector<std::string> doubled;
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string_view before = words[i - 1];
        // The gap as the text has it: a placeholder between the words is no white space.
        const size_t gapStart = static_cast<size_t>(before.data() - masked.data()) + before.size();
        const std::string_view gap =
            text.substr(gapStart, static_cast<size_t>(words[i].data() - masked.data()) - gapStart);
        if (gap.size() == 1 && IsSpace(gap.front()) && IsLetterWord(words[i]) &&
            FoldCase(before) == FoldCase(words[i])) {
            doubled.emplace_back(words[i]);
        }
    }
    return doubled;
}

// The closing mark of an opening one, or 0 when c does not open.
char ClosingOf(char c) {
    switch (c) {
        case '(':
            return ')';
        case '[':
            return ']';
        case '{':
            return '}';
        case '\xAB':  // «
            return '\xBB';
        case '\x93':  // “
            return '\x94';
        case '\x84':  // „ closes with “ in Russian, with ” elsewhere
            return '\x93';
        default:
            return 0;
    }
}

bool IsClosing(char c) {
    return c == ')' || c == ']' || c == '}' || c == '\xBB' || c == '\x94';
}

bool IsQuote(char c) {
    return std::string_view("\"'`\xAB\xBB\x93\x94\x84").find(c) != std::string_view::npos;
}

// Whether text[at] is a mark quoted on its own, as in "no '(' to match ')'".
bool IsQuotedAlone(std::string_view text, size_t at) {
    return at > 0 && at + 1 < text.size() && IsQuote(text[at - 1]) && IsQuote(text[at + 1]);
}

std::string Quoted(char c) {
    return std::string("\"") + c + "\"";
}

// What is wrong with the order in which a text's brackets and quotes open and close; empty
// when nothing is.
std::string UnbalancedMark(std::string_view text) {
    const std::string masked = MaskFormatTokens(text);
    std::vector<char> open;
    for (size_t at = 0; at < masked.size(); ++at) {
        const char c = masked[at];
        if (c != '"' && IsQuotedAlone(masked, at)) {
            continue;
        }
        const bool closesTop =
            !open.empty() &&
            (ClosingOf(open.back()) == c || (open.back() == '\x84' && c == '\x94') ||
             (open.back() == '"' && c == '"') || (open.back() == '`' && c == '\''));
        if (closesTop) {
            open.pop_back();
        } else if (c == '"' || c == '`' || ClosingOf(c) != 0) {
            open.push_back(c);
        } else if (IsClosing(c)) {
            return Quoted(c) + " closes what was not opened";
        }
    }
    return open.empty() ? std::string() : Quoted(open.back()) + " is not closed";
}

enum class FirstLetter { none, small, capital };

// The case of the first letter of a text's first word, when the text begins with a plain word
// (after white space, quotes, brackets and an ellipsis): a small letter, or a capital; none
// otherwise (see CheckCapitals). latinIsName: a Latin first word counts as none.
FirstLetter FirstLetterOf(std::string_view text, bool latinIsName) {
    constexpr std::string_view kLeading = "\"'([.*\x85\x95\xAB\x93\x84";
    size_t start = 0;
    while (start < text.size() &&
           (IsSpace(text[start]) || kLeading.find(text[start]) != std::string_view::npos)) {
        ++start;
    }
    if (start == text.size() || !IsLetter(text[start])) {
        return FirstLetter::none;
    }
    const std::string_view word = Words(text.substr(start)).front();
    if (word.size() < 2 || !IsLetterWord(word) || (latinIsName && IsLatinLetter(word.front()))) {
        return FirstLetter::none;
    }
    const bool otherCapital =
        std::any_of(word.begin() + 1, word.end(), [](char c) { return FoldCase(c) != c; });
    if (otherCapital) {
        return FirstLetter::none;  // "URL", "iPod", "GNOME"
    }
    return FoldCase(word.front()) != word.front() ? FirstLetter::capital : FirstLetter::small;
}

}  // namespace

std::string CheckWhitespace(std::string_view source, std::string_view translation) {
    std::string message;
    const std::pair<std::string_view, std::string_view> ends[] = {
        {LeadingSpace(source), LeadingSpace(translation)},
        {TrailingSpace(source), TrailingSpace(translation)}};
    for (size_t end = 0; end < 2; ++end) {
        const auto& [inSource, inTranslation] = ends[end];
        if (inSource != inTranslation) {
            AppendItem(message, "; ",
                       std::string("the source ") + (end == 0 ? "starts" : "ends") + " with " +
                           Shown(inSource) + ", the translation with " + Shown(inTranslation));
        }
    }
    const std::string lines = LineEndsMessage(source, translation);
    if (!lines.empty()) {
        AppendItem(message, "; ", lines);
    }
    return message;
}

std::string CheckAccelerators(std::string_view source, std::string_view translation) {
    const std::vector<Accelerator> inSource = Accelerators(source);
    const std::vector<Accelerator> inTranslation = Accelerators(translation);
    if (inSource.size() > 1) {
        return {};
    }
    if (inSource.empty()) {
        return inTranslation.empty() ? std::string()
                                     : "the translation marks an accelerator, " +
                                           Marked(inTranslation.front()) + ", the source none";
    }
    const Accelerator& expected = inSource.front();
    if (inTranslation.empty()) {
        return "the accelerator " + Marked(expected) + " is missing from the translation";
    }
    if (inTranslation.size() > 1) {
        return "the translation marks " + std::to_string(inTranslation.size()) +
               " accelerators, the source one, " + Marked(expected);
    }
    if (inTranslation.front().marker != expected.marker) {
        return "the source marks its accelerator with \"" + std::string(1, expected.marker) +
               "\", the translation with \"" + std::string(1, inTranslation.front().marker) + "\"";
    }
    return {};
}

std::string CheckDoubledWords(std::string_view source, std::string_view translation) {
    if (!DoubledWords(source).empty()) {
        return {};
    }
    std::string message;
    for (const std::string& word : DoubledWords(translation)) {
        AppendItem(message, "; ", "\"" + word + "\" twice in a row");
    }
    return message;
}

std::string CheckBrackets(std::string_view source, std::string_view translation) {
    if (!UnbalancedMark(source).empty()) {
        return {};
    }
    const std::string problem = UnbalancedMark(translation);
    return problem.empty() ? std::string() : "in the translation " + problem;
}

std::string CheckCapitals(std::string_view source, std::string_view translation) {
    const FirstLetter inSource = FirstLetterOf(source, false);
    const FirstLetter inTranslation = FirstLetterOf(translation, true);
    if (inSource == FirstLetter::none || inTranslation == FirstLetter::none ||
        inSource == inTranslation) {
        return {};
    }
    // A name the translation keeps ("basenc encodes" → "Программа basenc кодирует").
    const std::vector<std::string_view> sourceWords = Words(source);
    const std::vector<std::string_view> translationWords = Words(translation);
    if (std::find(translationWords.begin(), translationWords.end(), sourceWords.front()) !=
        translationWords.end()) {
        return {};
    }
    return inSource == FirstLetter::capital
               ? "the source begins with a capital, the translation with a small letter"
               : "the source begins with a small letter, the translation with a capital";
}

}  // namespace qa
