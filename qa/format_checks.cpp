#include "qa/format_checks.h"

#include <algorithm>
#include <map>
#include <vector>

#include "qa/format_tokens.h"
#include "qa/text_rules.h"

namespace qa {
namespace {

// How often each key stands in a list, with the text of its first occurrence.
struct Tally {
    std::map<std::string, std::pair<int, std::string_view>> counts;

    void Add(const std::string& key, std::string_view text) {
        auto& entry = counts[key];
        entry.second = entry.first++ == 0 ? text : entry.second;
    }
};

// The texts that stand in a more often than in b, each as often as it is over.
std::vector<std::string_view> Surplus(const Tally& a, const Tally& b) {
    std::vector<std::string_view> surplus;
    for (const auto& [key, entry] : a.counts) {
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
        list += (list.empty() ? "" : " ") + std::string(item);
    }
    return list;
}

void Append(std::string& message, const std::string& part) {
    if (!part.empty()) {
        message += (message.empty() ? "" : "; ") + part;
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
// ("1$%s"), a directive taken in order getting the number of its turn, unless numbered is
// false.
Tally TallyOf(const std::vector<FormatToken>& tokens, bool numbered) {
    Tally tally;
    int turn = 0;
    for (const FormatToken& token : tokens) {
        const int argument = token.argument == kNextArgument ? ++turn : token.argument;
        if (numbered && argument > 0) {
            tally.Add(std::to_string(argument) + "$" + token.key, token.text);
        } else {
            tally.Add(token.key, token.text);
        }
    }
    return tally;
}

// The white space at the start (atEnd false) or at the end of a text.
std::string_view Blank(std::string_view text, bool atEnd) {
    size_t n = 0;
    while (n < text.size() && IsSpace(atEnd ? text[text.size() - 1 - n] : text[n])) {
        ++n;
    }
    return atEnd ? text.substr(text.size() - n) : text.substr(0, n);
}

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

constexpr std::string_view kClosingMarks = "\"')]}\xBB\x94\x92";  // " ' ) ] } » ” ’
constexpr char kEllipsis = '\x85';                                // …

// The final punctuation mark of a text, "..." for an ellipsis, or empty for none.
std::string_view FinalMark(std::string_view text) {
    text.remove_suffix(Blank(text, true).size());
    while (!text.empty() && kClosingMarks.find(text.back()) != std::string_view::npos) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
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
    return mark.empty() ? "no final punctuation" : "\"" + std::string(mark) + "\"";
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

std::string CheckNumbers(std::string_view source, std::string_view translation) {
    Tally sourceTally;
    for (const NumberToken& number : Numbers(source)) {
        sourceTally.Add(number.digits, number.text);
    }
    Tally translationTally;
    for (const NumberToken& number : Numbers(translation)) {
        translationTally.Add(number.digits, number.text);
    }
    return MissingAndExtra(sourceTally, translationTally, "numbers");
}

std::string CheckPunctuation(std::string_view source, std::string_view translation) {
    std::string message;
    for (const bool atEnd : {false, true}) {
        const std::string_view sourceBlank = Blank(source, atEnd);
        const std::string_view translationBlank = Blank(translation, atEnd);
        if (sourceBlank != translationBlank) {
            Append(message, std::string("the source ") + (atEnd ? "ends" : "starts") + " with " +
                                Shown(sourceBlank) + ", the translation with " +
                                Shown(translationBlank));
        }
    }
    const std::string_view sourceMark = FinalMark(source);
    const std::string_view translationMark = FinalMark(translation);
    if (sourceMark != translationMark) {
        Append(message, "the source ends with " + MarkName(sourceMark) + ", the translation with " +
                            MarkName(translationMark));
    }
    return message;
}

}  // namespace qa
