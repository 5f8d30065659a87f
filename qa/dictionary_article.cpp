#include "qa/dictionary_article.h"

#include <algorithm>

#include "qa/text_rules.h"

namespace qa {
namespace {

bool IsOpening(char c) {
    return c == '(' || c == '[' || c == '{';
}

bool IsClosing(char c) {
    return c == ')' || c == ']' || c == '}';
}

// The article with every bracketed note replaced by a space.
std::string WithoutNotes(std::string_view article) {
    std::string text;
    text.reserve(article.size());
    int depth = 0;
    for (const char c : article) {
        if (IsOpening(c)) {
            ++depth;
        } else if (IsClosing(c) && depth > 0) {
            if (--depth == 0) {
                text += ' ';
            }
        } else if (depth == 0) {
            text += c;
        }
    }
    return text;
}

bool IsSenseNumber(std::string_view word) {
    if (word.size() < 2 || (word.back() != '.' && word.back() != ')')) {
        return false;
    }
    const std::string_view body = word.substr(0, word.size() - 1);
    if (std::all_of(body.begin(), body.end(), IsDigit)) {
        return true;
    }
    return word.back() == ')' && body.size() == 1 && IsLetter(body[0]);
}

// The pieces of a text without notes: runs of words between separators and sense numbers,
// which are counted in senseNumbers.
std::vector<std::vector<std::string_view>> Pieces(std::string_view text, int& senseNumbers) {
    std::vector<std::vector<std::string_view>> pieces(1);
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ';' || c == ',') {
            pieces.emplace_back();
            ++i;
        } else if (IsSpace(c)) {
            ++i;
        } else {
            const size_t start = i;
            while (i < text.size() && !IsSpace(text[i]) && text[i] != ';' && text[i] != ',') {
                ++i;
            }
            const std::string_view word = text.substr(start, i - start);
            if (IsSenseNumber(word)) {
                ++senseNumbers;
                pieces.emplace_back();
            } else {
                pieces.back().push_back(word);
            }
        }
    }
    return pieces;
}

bool IsLabel(std::string_view word) {
    return word.front() == '_' || word.back() == '.';
}

bool HoldsLatinOrDigit(std::string_view word) {
    return std::any_of(word.begin(), word.end(),
                       [](char c) { return IsLatinLetter(c) || IsDigit(c); });
}

// The word without the marks at either end that are neither letters nor inner hyphens.
std::string_view Trimmed(std::string_view word) {
    while (!word.empty() && !IsLetter(word.front())) {
        word.remove_prefix(1);
    }
    while (!word.empty() && !IsLetter(word.back())) {
        word.remove_suffix(1);
    }
    return word;
}

// The headword a cross-reference piece ("= plough", "=blocking 2") names: its words after the
// '=' up to the first number.
std::string Reference(std::vector<std::string_view> words) {
    words.front().remove_prefix(1);
    std::string headword;
    for (const std::string_view word : words) {
        if (!word.empty() && IsDigit(word.front())) {
            break;
        }
        const std::string_view trimmed = Trimmed(word);
        if (!trimmed.empty() && !IsLabel(word)) {
            AppendItem(headword, " ", trimmed);
        }
    }
    return headword;
}

std::string Equivalent(const std::vector<std::string_view>& words) {
    std::string equivalent;
    for (const std::string_view word : words) {
        if (IsLabel(word)) {
            continue;
        }
        if (HoldsLatinOrDigit(word)) {
            return {};
        }
        const std::string_view trimmed = Trimmed(word);
        if (!trimmed.empty()) {
            AppendItem(equivalent, " ", trimmed);
        }
    }
    return equivalent;
}

void AddOnce(std::vector<std::string>& list, std::string item) {
    if (!item.empty() && std::find(list.begin(), list.end(), item) == list.end()) {
        list.push_back(std::move(item));
    }
}

}  // namespace

ArticleEquivalents ParseArticle(std::string_view article) {
    ArticleEquivalents result;
    const std::string text = WithoutNotes(article);
    int senseNumbers = 0;
    for (std::vector<std::string_view>& words : Pieces(text, senseNumbers)) {
        words.erase(std::remove_if(words.begin(), words.end(),
                                   [](std::string_view w) { return w.front() == '_'; }),
                    words.end());
        if (words.empty()) {
            continue;
        }
        if (words.front().front() == '=') {
            AddOnce(result.references, Reference(words));
        } else {
            AddOnce(result.equivalents, Equivalent(words));
        }
    }
    result.severalSenses = senseNumbers >= 2;
    return result;
}

}  // namespace qa
