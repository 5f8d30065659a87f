#include "qa/format_checks.h"

#include <algorithm>
#include <map>
#include <vector>

#include "codepage/case_fold.h"
#include "codepage/cp1251.h"
#include "qa/format_tokens.h"
#include "qa/text_rules.h"

namespace qa {
namespace {

// How often each key stands in a list, with the text of its first occurrence, and the keys in
// the order they first came.
struct Tally {
    std::map<std::string, std::pair<int, std::string_view>> counts;
    std::vector<std::string> order;

    void Add(const std::string& key, std::string_view text) {
        auto& entry = counts[key];
        if (entry.first++ == 0) {
            entry.second = text;
            order.push_back(key);
        }
    }
};

// The texts that stand in a more often than in b, each as often as it is over, in a's order.
std::vector<std::string_view> Surplus(const Tally& a, const Tally& b) {
    std::vector<std::string_view> surplus;
    for (const std::string& key : a.order) {
        const auto& entry = a.counts.at(key);
        const auto other = b.counts.find(key);
        const int over = entry.first - (other != b.counts.end() ? other->second.first : 0);
        for (int n = 0; n < over; ++n) {
            surplus.push_back(entry.second);
        }
    }
    return surplus;
}

std::string List(const std::vector<std::string_view>& items) {
    std::string list;
    for (const std::string_view item : items) {
        AppendItem(list, " ", item);
    }
    return list;
}

void Append(std::string& message, const std::string& part) {
    if (!part.empty()) {
        AppendItem(message, "; ", part);
    }
}

// The message for what one side holds that the other lacks.
std::string MissingAndExtra(const Tally& source, const Tally& translation, const char* what) {
    std::string message;
    const std::vector<std::string_view> missing = Surplus(source, translation);
    const std::vector<std::string_view> extra = Surplus(translation, source);
    if (!missing.empty()) {
        Append(message, std::string(what) + " missing from the translation: " + List(missing));
    }
    if (!extra.empty()) {
        Append(message, std::string(what) + " not in the source: " + List(extra));
    }
    return message;
}

// The tokens by their keys; printf directives with their argument's number in front
// ("1$%s"), a directive taken in order getting the number of its turn unless byTurn is false.
Tally TallyOf(const std::vector<FormatToken>& tokens, bool byTurn) {
    Tally tally;
    int turn = 0;
    for (const FormatToken& token : tokens) {
        const bool inTurn = token.argument == kNextArgument;
        const int argument = inTurn ? ++turn : token.argument;
        if (argument > 0 && (byTurn || !inTurn)) {
            tally.Add(std::to_string(argument) + "$" + token.key, token.text);
        } else {
            tally.Add(token.key, token.text);
        }
    }
    return tally;
}

// How the numbers 0 to 10 begin when written as words, in UTF-8.
struct NumeralWords {
    std::vector<std::string_view> russian;  // beginnings of words
    std::vector<std::string_view> english;  // whole words
};

const NumeralWords kNumerals[] = {
    {{"ноль", "нол", "нул"}, {"zero", "no"}},
    {{"один", "одн", "перв", "единств"}, {"one", "first", "single", "a", "an"}},
    {{"два", "две", "двух", "двум", "дво", "двое", "двой", "втор", "оба", "обе"},
     {"two", "second", "both", "double"}},
    {{"три", "трех", "трем", "трое", "трой", "трет"}, {"three", "third", "triple"}},
    {{"четыр", "четвер"}, {"four", "fourth"}},
    {{"пят"}, {"five", "fifth"}},
    {{"шест"}, {"six", "sixth"}},
    {{"семь", "сем", "седьм"}, {"seven", "seventh"}},
    {{"восем", "восьм"}, {"eight", "eighth"}},
    {{"девят"}, {"nine", "ninth"}},
    {{"десят"}, {"ten", "tenth"}},
};

// The words of a text folded to lower case, ё as е.
std::vector<std::string> FoldedWords(std::string_view text) {
    std::vector<std::string> words;
    for (const std::string_view word : Words(text)) {
        words.push_back(cp1251::FoldForSearch(word));
    }
    return words;
}

// Whether a number, given by its digits, is written as a word among words: by a word that
// begins as a Russian numeral does, or by an English numeral word.
bool WrittenAsWord(std::string_view digits, const std::vector<std::string>& words, bool russian) {
    const size_t value = digits.size() <= 2 ? std::stoul(std::string(digits)) : 11;
    if (value > 10) {
        return false;
    }
    const NumeralWords& numeral = kNumerals[value];
    for (const std::string& word : words) {
        for (const std::string_view form : russian ? numeral.russian : numeral.english) {
            const std::string cp1251 = cp1251::FromUtf8Literal(form);
            if (russian ? word.starts_with(cp1251)
                        : word == cp1251 || word.starts_with(cp1251 + "-")) {
                return true;
            }
        }
    }
    return false;
}

// How often each number stands in a text, by its digits: on its own, and joined to a word.
struct NumberTally {
    std::map<std::string, std::pair<int, int>> counts;  // digits -> plain, joined
    std::map<std::string, std::string_view> texts;      // digits -> first text

    explicit NumberTally(std::string_view text) {
        for (const NumberToken& number : Numbers(text)) {
            auto& count = counts[number.digits];
            (number.joined ? count.second : count.first) += 1;
            texts.try_emplace(number.digits, number.text);
        }
    }
};

// The numbers that a holds on their own more often than b holds them at all, less those that
// other, the text b was read from, writes as words.
std::vector<std::string_view> Unmatched(const NumberTally& a, const NumberTally& b,
                                        std::string_view other, bool otherIsRussian) {
    const std::vector<std::string> words = FoldedWords(other);
    std::vector<std::string_view> left;
    for (const auto& [digits, count] : a.counts) {
        const auto found = b.counts.find(digits);
        const int inB = found != b.counts.end() ? found->second.first + found->second.second : 0;
        const int over = count.first - inB;
        if (over > 0 && !WrittenAsWord(digits, words, otherIsRussian)) {
            left.insert(left.end(), static_cast<size_t>(over), a.texts.at(digits));
        }
    }
    return left;
}

constexpr std::string_view kClosingMarks = "\"')]}\xBB\x94\x92";  // " ' ) ] } » ” ’
constexpr std::string_view kOpeningMarks = "\"'(\xAB\x93\x91";    // " ' ( « “ ‘
constexpr char kEllipsis = '\x85';                                // …

// The final punctuation mark of a text, "..." for an ellipsis, or empty for none.
std::string_view FinalMark(std::string_view text) {
    text.remove_suffix(TrailingSpace(text).size());
    const std::string_view original = text;
    while (!text.empty() && kClosingMarks.find(text.back()) != std::string_view::npos) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return {};
    }
    // A quoted mark is the text's last word, not its punctuation: "delimiter ':'".
    const bool quoted = text.size() < original.size() && text.size() >= 2 &&
                        kOpeningMarks.find(text[text.size() - 2]) != std::string_view::npos;
    if (quoted) {
        return {};
    }
    if (text.back() == kEllipsis || text.ends_with("...")) {
        return "...";
    }
    const std::string_view marks = ".:?!";
    const size_t mark = marks.find(text.back());
    return mark != std::string_view::npos ? marks.substr(mark, 1) : std::string_view();
}

std::string MarkName(std::string_view mark) {
    if (mark.empty()) {
        return "no final punctuation";
    }
    std::string name = "\"";
    name += mark;
    return name + "\"";
}

}  // namespace

std::string CheckPlaceholders(std::string_view source, std::string_view translation) {
    const std::vector<FormatToken> sourceTokens = FormatTokens(source);
    const std::vector<FormatToken> translationTokens = FormatTokens(translation);
    if (sourceTokens.empty() && translationTokens.empty()) {
        return {};
    }
    if (Surplus(TallyOf(sourceTokens, true), TallyOf(translationTokens, true)).empty() &&
        Surplus(TallyOf(translationTokens, true), TallyOf(sourceTokens, true)).empty()) {
        return {};
    }
    const Tally sourceTally = TallyOf(sourceTokens, false);
    const Tally translationTally = TallyOf(translationTokens, false);
    std::string message = MissingAndExtra(sourceTally, translationTally, "placeholders");
    if (message.empty()) {
        message =
            "the directives stand in another order in the translation; number them "
            "(%1$s, %2$d) to reorder them";
    }
    return message;
}

std::string CheckLiterals(std::string_view source, std::string_view translation) {
    const auto tally = [](std::string_view text) {
        Tally literals;
        for (const std::string_view literal : Literals(text)) {
            literals.Add(std::string(literal), literal);
        }
        return literals;
    };
    return MissingAndExtra(tally(source), tally(translation), "literals");
}

std::string CheckNumbers(std::string_view source, std::string_view translation) {
    const NumberTally sourceTally(source);
    const NumberTally translationTally(translation);
    std::string message;
    const std::vector<std::string_view> missing =
        Unmatched(sourceTally, translationTally, translation, true);
    const std::vector<std::string_view> extra =
        Unmatched(translationTally, sourceTally, source, false);
    if (!missing.empty()) {
        Append(message, "numbers missing from the translation: " + List(missing));
    }
    if (!extra.empty()) {
        Append(message, "numbers not in the source: " + List(extra));
    }
    return message;
}

std::string CheckPunctuation(std::string_view source, std::string_view translation) {
    const std::string_view sourceMark = FinalMark(source);
    const std::string_view translationMark = FinalMark(translation);
    if (sourceMark == translationMark) {
        return {};
    }
    return "the source ends with " + MarkName(sourceMark) + ", the translation with " +
           MarkName(translationMark);
}

}  // namespace qa
