#include "qa/text_rules.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "codepage/cp1251.h"

namespace qa {
namespace {

enum CharClass : uint8_t { kOther = 0, kLatin = 1, kCyrillic = 2, kDigit = 4, kSpace = 8 };

struct CharTable {
    std::array<uint8_t, 256> classes{};
    std::array<char, 256> lower{};
};

// Unicode's lower-case letter of a Cyrillic or Latin capital, or the character itself.
char16_t LowerOf(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= 0x0410 && c <= 0x042F)) {
        return static_cast<char16_t>(c + 0x20);
    }
    if (c >= 0x0400 && c <= 0x040F) {
        return static_cast<char16_t>(c + 0x50);
    }
    if (c == 0x0490) {  // Ґ
        return 0x0491;
    }
    return c;
}

CharTable MakeTable() {
    CharTable table;
    for (int byte = 0; byte < 256; ++byte) {
        const char16_t c = cp1251::ToUnicode(static_cast<unsigned char>(byte));
        uint8_t cls = kOther;
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            cls = kLatin;
        } else if (c >= 0x0400 && c <= 0x04FF) {
            cls = kCyrillic;
        } else if (c >= u'0' && c <= u'9') {
            cls = kDigit;
        } else if (c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0x00A0) {
            cls = kSpace;
        }
        table.classes[byte] = cls;
        const int lower = cp1251::FromUnicode(LowerOf(c));
        table.lower[byte] = static_cast<char>(lower >= 0 ? lower : byte);
    }
    return table;
}

const CharTable& Table() {
    static const CharTable table = MakeTable();
    return table;
}

uint8_t ClassOf(char c) {
    return Table().classes[static_cast<unsigned char>(c)];
}

bool IsWordChar(char c) {
    return (ClassOf(c) & (kLatin | kCyrillic | kDigit)) != 0 || c == '_';
}

constexpr std::string_view kFunctionWords[] = {
    "a",        "about",   "above",   "after",    "again",   "against", "all",       "also",
    "am",       "an",      "and",     "any",      "are",     "aren't",  "as",        "at",
    "be",       "because", "been",    "before",   "being",   "below",   "between",   "both",
    "but",      "by",      "can",     "can't",    "cannot",  "could",   "couldn't",  "did",
    "didn't",   "do",      "does",    "doesn't",  "doing",   "don't",   "down",      "during",
    "each",     "either",  "else",    "every",    "few",     "for",     "from",      "further",
    "had",      "has",     "hasn't",  "have",     "haven't", "having",  "he",        "her",
    "here",     "hers",    "him",     "his",      "how",     "i",       "if",        "in",
    "into",     "is",      "isn't",   "it",       "it's",    "its",     "itself",    "just",
    "may",      "me",      "might",   "more",     "most",    "must",    "my",        "neither",
    "no",       "nor",     "not",     "now",      "of",      "off",     "on",        "once",
    "only",     "or",      "other",   "ought",    "our",     "ours",    "out",       "over",
    "own",      "per",     "same",    "shall",    "she",     "should",  "shouldn't", "so",
    "some",     "such",    "than",    "that",     "the",     "their",   "theirs",    "them",
    "then",     "there",   "these",   "they",     "this",    "those",   "through",   "to",
    "too",      "under",   "until",   "up",       "upon",    "us",      "very",      "via",
    "was",      "wasn't",  "we",      "were",     "weren't", "what",    "when",      "where",
    "whether",  "which",   "while",   "who",      "whom",    "whose",   "why",       "will",
    "with",     "won't",   "would",   "wouldn't", "yet",     "you",     "your",      "yours",
    "whatever", "within",  "without", "yes"};

}  // namespace

bool IsLetter(char c) {
    return (ClassOf(c) & (kLatin | kCyrillic)) != 0;
}

bool IsDigit(char c) {
    return ClassOf(c) == kDigit;
}

bool IsSpace(char c) {
    return ClassOf(c) == kSpace;
}

bool IsLatinLetter(char c) {
    return ClassOf(c) == kLatin;
}

bool IsCyrillicLetter(char c) {
    return ClassOf(c) == kCyrillic;
}

char FoldCase(char c) {
    return Table().lower[static_cast<unsigned char>(c)];
}

std::string FoldCase(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        c = FoldCase(c);
    }
    return folded;
}

std::string FoldCaseAndSpace(std::string_view text) {
    std::string folded;
    folded.reserve(text.size());
    bool pendingSpace = false;
    for (const char c : text) {
        if (IsSpace(c)) {
            pendingSpace = !folded.empty();
            continue;
        }
        if (pendingSpace) {
            folded += ' ';
            pendingSpace = false;
        }
        folded += FoldCase(c);
    }
    return folded;
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        if (!IsWordChar(text[i])) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < text.size()) {
            if (IsWordChar(text[i])) {
                ++i;
            } else if ((text[i] == '\'' || text[i] == '-') && i + 1 < text.size() &&
                       IsWordChar(text[i + 1])) {
                i += 2;
            } else {
                break;
            }
        }
        words.push_back(text.substr(start, i - start));
    }
    return words;
}

std::string_view LeadingSpace(std::string_view text) {
    size_t n = 0;
    while (n < text.size() && IsSpace(text[n])) {
        ++n;
    }
    return text.substr(0, n);
}

std::string_view TrailingSpace(std::string_view text) {
    size_t n = 0;
    while (n < text.size() && IsSpace(text[text.size() - 1 - n])) {
        ++n;
    }
    return text.substr(text.size() - n);
}

void AppendItem(std::string& list, std::string_view separator, std::string_view item) {
    if (!list.empty()) {
        list += separator;
    }
    list += item;
}

bool IsLetterWord(std::string_view word) {
    for (const char c : word) {
        if (!IsLetter(c) && c != '\'' && c != '-') {
            return false;
        }
    }
    return !word.empty();
}

bool IsEnglishFunctionWord(std::string_view word) {
    return std::find(std::begin(kFunctionWords), std::end(kFunctionWords), word) !=
           std::end(kFunctionWords);
}

bool IsWrittenInCapitals(std::string_view word) {
    return word.size() >= 2 && std::any_of(word.begin(), word.end(), IsLetter) &&
           std::none_of(word.begin(), word.end(),
                        [](char c) { return IsLetter(c) && FoldCase(c) == c; });
}

}  // namespace qa
