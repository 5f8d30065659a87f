#include "qa/format_tokens.h"

#include <algorithm>
#include <array>
#include <optional>

#include "qa/text_rules.h"

namespace qa {
namespace {

constexpr std::string_view kConversions = "diouxXeEfFgGaAcspnm";
constexpr std::string_view kFlags = "-+#0'";
constexpr std::string_view kEscaped = "ntr\\";

// Element names of HTML and of Pango's markup.
constexpr std::string_view kElements[] = {
    "a",   "abbr", "b",     "big", "blockquote", "br",    "center", "code",   "dd",
    "del", "div",  "dl",    "dt",  "em",         "font",  "h1",     "h2",     "h3",
    "h4",  "h5",   "h6",    "hr",  "i",          "img",   "ins",    "kbd",    "li",
    "ol",  "p",    "pre",   "q",   "s",          "small", "span",   "strike", "strong",
    "sub", "sup",  "table", "td",  "th",         "tr",    "tt",     "u"};

bool IsAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

size_t SkipDigits(std::string_view text, size_t i) {
    while (i < text.size() && IsAsciiDigit(text[i])) {
        ++i;
    }
    return i;
}

size_t SkipLengthModifier(std::string_view text, size_t i) {
    for (const std::string_view modifier : {"hh", "ll", "h", "l", "L", "q", "j", "z", "Z", "t"}) {
        if (text.substr(i, modifier.size()) == modifier) {
            return i + modifier.size();
        }
    }
    return i;
}

struct Directive {
    size_t end;
    int argument;
    size_t specStart;  // where the part compared begins: after '%', or after "N$" if numbered
};

// A printf directive at text[at] == '%'.
std::optional<Directive> PrintfAt(std::string_view text, size_t at) {
    size_t i = at + 1;
    if (i < text.size() && text[i] == '%') {
        return Directive{i + 1, kNoArgument, at + 1};
    }
    int argument = kNextArgument;
    const size_t digitsEnd = SkipDigits(text, i);
    if (digitsEnd > i && digitsEnd < text.size() && text[digitsEnd] == '$') {
        argument = std::stoi(std::string(text.substr(i, std::min<size_t>(digitsEnd - i, 6))));
        i = digitsEnd + 1;
    } else if (i < text.size() && text[i] == '(') {
        const size_t close = text.find(')', i);
        if (close == std::string_view::npos ||
            !std::all_of(text.begin() + i + 1, text.begin() + close,
                         [](char c) { return IsAsciiAlnum(c) || c == '_'; })) {
            return std::nullopt;
        }
        i = close + 1, argument = kNoArgument;
    }
    const size_t specStart = argument > 0 ? i : at + 1;
    while (i < text.size() && kFlags.find(text[i]) != std::string_view::npos) {
        ++i;
    }
    i = i < text.size() && text[i] == '*' ? i + 1 : SkipDigits(text, i);
    if (i < text.size() && text[i] == '.') {
        i = i + 1 < text.size() && text[i + 1] == '*' ? i + 2 : SkipDigits(text, i + 1);
    }
    i = SkipLengthModifier(text, i);
    if (i < text.size() && kConversions.find(text[i]) != std::string_view::npos) {
        return Directive{i + 1, argument, specStart};
    }
    // "%1" to "%99": arguments without a conversion.
    const size_t shortEnd = SkipDigits(text, at + 1);
    if (shortEnd > at + 1 && shortEnd <= at + 3 && text[at + 1] != '0') {
        return Directive{shortEnd, kNoArgument, at + 1};
    }
    return std::nullopt;
}

// Whether the number text[start, end) is joined to a word: "3-way", "1-й", "1st", "i18n".
bool IsJoinedToWord(std::string_view text, size_t start, size_t end) {
    if (start > 0 && IsLetter(text[start - 1])) {
        return true;
    }
    if (end + 1 < text.size() && text[end] == '-' && IsLetter(text[end + 1])) {
        return true;
    }
    for (const std::string_view suffix : {"st", "nd", "rd", "th"}) {
        const size_t after = end + suffix.size();
        if (text.substr(end, suffix.size()) == suffix &&
            (after == text.size() || !IsLetter(text[after]))) {
            return true;
        }
    }
    return false;
}

// A brace placeholder at text[at] == '{': its end.
std::optional<size_t> BraceAt(std::string_view text, size_t at) {
    const size_t close = text.find('}', at);
    if (close == std::string_view::npos || close == at + 1) {
        return std::nullopt;
    }
    const std::string_view inside = text.substr(at + 1, close - at - 1);
    const size_t nameEnd = std::min(inside.find_first_of(":,"), inside.size());
    const std::string_view name = inside.substr(0, nameEnd);
    const std::string_view rest = inside.substr(nameEnd);
    if (name.empty() || !std::all_of(name.begin(), name.end(),
                                     [](char c) { return IsAsciiAlnum(c) || c == '_'; })) {
        return std::nullopt;
    }
    if (rest.find('{') != std::string_view::npos || rest.find('\n') != std::string_view::npos) {
        return std::nullopt;
    }
    return close + 1;
}

// A markup tag at text[at] == '<': its end and its key.
std::optional<std::pair<size_t, std::string>> TagAt(std::string_view text, size_t at) {
    size_t i = at + 1;
    const bool closing = i < text.size() && text[i] == '/';
    i += closing ? 1 : 0;
    const size_t nameStart = i;
    while (i < text.size() && IsAsciiAlnum(text[i])) {
        ++i;
    }
    std::string name(text.substr(nameStart, i - nameStart));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    if (std::find(std::begin(kElements), std::end(kElements), name) == std::end(kElements)) {
        return std::nullopt;
    }
    const size_t close = text.find_first_of("<>\n", i);
    if (close == std::string_view::npos || text[close] != '>' ||
        (close > i && !IsSpace(text[i]) && text[i] != '/')) {
        return std::nullopt;
    }
    return std::make_pair(close + 1, std::string(closing ? "</" : "<") + name + ">");
}

// An entity at text[at] == '&': its end.
std::optional<size_t> EntityAt(std::string_view text, size_t at) {
    size_t i = at + 1;
    bool hex = false;
    if (i < text.size() && text[i] == '#') {
        ++i;
        hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
        i += hex ? 1 : 0;
    }
    const size_t start = i;
    while (i < text.size() && i - start < 10 &&
           (hex || text[at + 1] != '#' ? IsAsciiAlnum(text[i]) : IsAsciiDigit(text[i]))) {
        ++i;
    }
    if (i == start || i >= text.size() || text[i] != ';') {
        return std::nullopt;
    }
    return i + 1;
}

std::optional<FormatToken> TokenAt(std::string_view text, size_t at) {
    const auto make = [&](TokenKind kind, size_t end, std::string key = {}) {
        const std::string_view token = text.substr(at, end - at);
        return FormatToken{kind, token, key.empty() ? std::string(token) : std::move(key), at};
    };
    switch (text[at]) {
        case '%':
            if (const auto directive = PrintfAt(text, at)) {
                FormatToken token =
                    make(TokenKind::printf, directive->end,
                         std::string(text.substr(directive->specStart,
                                                 directive->end - directive->specStart)));
                token.argument = directive->argument;
                return token;
            }
            break;
        case '{':
            if (const auto end = BraceAt(text, at)) {
                return make(TokenKind::brace, *end);
            }
            break;
        case '<':
            if (auto tag = TagAt(text, at)) {
                return make(TokenKind::tag, tag->first, std::move(tag->second));
            }
            break;
        case '&':
            if (const auto end = EntityAt(text, at)) {
                return make(TokenKind::entity, *end);
            }
            break;
        case '\\':
            if (at + 1 < text.size() && kEscaped.find(text[at + 1]) != std::string_view::npos) {
                return make(TokenKind::escape, at + 2);
            }
            break;
        default:
            break;
    }
    return std::nullopt;
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// What a literal may follow besides white space: a comma, a semicolon, a bracket, a quote or
// '='.
constexpr std::string_view kBeforeLiteral = ",;([{<\"'`=\xAB\x93\x84";

// Whether a literal may begin at text[at]: at the start, or after white space or one of
// kBeforeLiteral, which it does not begin with.
bool IsLiteralStart(std::string_view text, size_t at) {
    return !IsSpace(text[at]) && kBeforeLiteral.find(text[at]) == std::string_view::npos &&
           (at == 0 || IsSpace(text[at - 1]) ||
            kBeforeLiteral.find(text[at - 1]) != std::string_view::npos);
}

// The end of the run of characters that are not white space, commas, semicolons or quotes, from
// at.
size_t RunEnd(std::string_view text, size_t at) {
    constexpr std::string_view kStop = ",;\"'<>\xAB\xBB\x93\x94";
    while (at < text.size() && !IsSpace(text[at]) &&
           kStop.find(text[at]) == std::string_view::npos) {
        ++at;
    }
    return at;
}

// The end of a literal in text[at, end) without the marks that end a sentence after it.
size_t WithoutTrailingMarks(std::string_view text, size_t at, size_t end) {
    constexpr std::string_view kTrailing = ".,;:!?)]}";
    while (end > at && kTrailing.find(text[end - 1]) != std::string_view::npos) {
        --end;
    }
    return end;
}

bool StartsWithAny(std::string_view text, std::initializer_list<std::string_view> prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(), [&](std::string_view prefix) {
        return text.size() > prefix.size() && text.starts_with(prefix);
    });
}

// The kind of literal a run of characters, without its trailing marks, is.
bool IsLiteral(std::string_view run) {
    if (StartsWithAny(run, {"http://", "https://", "ftp://", "file://", "mailto:", "www."})) {
        return true;
    }
    const size_t at = run.find('@');
    if (at != std::string_view::npos && at > 0 && run.find('.', at) != std::string_view::npos &&
        std::all_of(run.begin(), run.end(), [](char c) {
            return IsAsciiAlnum(c) || std::string_view("._%+-@").find(c) != std::string_view::npos;
        })) {
        return true;
    }
    if (StartsWithAny(run, {"/", "~/", "./", "../"})) {
        const size_t slash = run.find('/');
        return slash + 1 < run.size() &&
               (IsAsciiAlnum(run[slash + 1]) || run[slash + 1] == '.' || run[slash + 1] == '_');
    }
    if (run.size() > 3 && IsAsciiLetter(run[0]) && run[1] == ':' && run[2] == '\\') {
        return true;
    }
    if (run.size() > 2 && run.starts_with("--") && IsAsciiLetter(run[2])) {
        return true;
    }
    return run.size() == 2 && run[0] == '-' && IsAsciiLetter(run[1]);
}

}  // namespace

std::vector<std::string_view> Literals(std::string_view text) {
    std::vector<std::string_view> literals;
    for (size_t i = 0; i < text.size();) {
        if (!IsLiteralStart(text, i)) {
            ++i;
            continue;
        }
        const size_t end = RunEnd(text, i);
        const size_t literalEnd = WithoutTrailingMarks(text, i, end);
        std::string_view run = text.substr(i, literalEnd - i);
        // An option is its name alone: not "=80" of "--width=80", nor "[=CHAR]".
        if (run.starts_with("-")) {
            const size_t nameEnd = run.find_first_not_of(
                "-_0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
            run = run.substr(0, nameEnd);
        }
        if (IsLiteral(run)) {
            literals.push_back(run);
        }
        i = std::max(end, i + 1);
    }
    return literals;
}

std::vector<FormatToken> FormatTokens(std::string_view text) {
    std::vector<FormatToken> tokens;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '{' && i + 1 < text.size() && text[i + 1] == '{') {
            i += 2;
            continue;
        }
        std::optional<FormatToken> token = TokenAt(text, i);
        if (token) {
            i += token->text.size();
            tokens.push_back(std::move(*token));
        } else {
            ++i;
        }
    }
    return tokens;
}

std::string MaskFormatTokens(std::string_view text) {
    std::string masked(text);
    for (const FormatToken& token : FormatTokens(text)) {
        std::fill_n(masked.begin() + static_cast<ptrdiff_t>(token.position), token.text.size(),
                    ' ');
    }
    return masked;
}

std::vector<NumberToken> Numbers(std::string_view text) {
    const std::string masked = MaskFormatTokens(text);
    const auto isGroupSpace = [](char c) { return c == ' ' || c == '\xA0'; };
    std::vector<NumberToken> numbers;
    size_t i = 0;
    while (i < masked.size()) {
        if (!IsAsciiDigit(masked[i])) {
            ++i;
            continue;
        }
        const size_t start = i;
        std::string digits;
        for (;;) {
            const size_t end = SkipDigits(masked, i);
            const size_t group = end - i;
            digits.append(masked, i, group);
            i = end;
            const bool point = i + 1 < masked.size() && (masked[i] == '.' || masked[i] == ',') &&
                               IsAsciiDigit(masked[i + 1]);
            const bool thousands = group <= 3 && i + 1 < masked.size() && isGroupSpace(masked[i]) &&
                                   SkipDigits(masked, i + 1) == i + 4;
            if (!point && !thousands) {
                break;
            }
            ++i;
        }
        numbers.push_back(
            {text.substr(start, i - start), std::move(digits), IsJoinedToWord(masked, start, i)});
    }
    return numbers;
}

}  // namespace qa
