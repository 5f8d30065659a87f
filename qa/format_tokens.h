// What a translation must carry over from its source unchanged: placeholders, markup,
// escapes and numbers, found in code page 1251 texts.
//
// Placeholders:
//   printf     "%s", "%5.2f", "%-10lu", "%%"; numbered "%1$s"; named "%(name)s"; and the
//              arguments "%1" to "%99" that some toolkits use. Flags are '-', '+', '#', '0' and
//              '\'' (a space after '%' is read as text, so "50% done" holds no placeholder).
//   brace      "{0}", "{name}", "{0:N2}", "{1,-8}"; "{{" is an escaped brace.
//   tag        an HTML or Pango markup element, opening, closing or empty ("<b>", "</b>",
//              "<br/>", "<a href=...>"), of a known element name; "<file>" in a usage text is
//              not markup.
//   entity     "&amp;", "&#160;", "&#x2026;".
//   escape     a backslash and one of n t r \ ("\n", "\\"); a backslash before a quote is
//              read as text, as in "'\' escapes".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qa {

enum class TokenKind { printf, brace, tag, entity, escape };

// A printf directive's argument: taken in order ("%s"), or none of its own ("%%", "%(name)s",
// "%1"); numbered directives ("%2$s") carry their number instead.
inline constexpr int kNextArgument = -1;
inline constexpr int kNoArgument = 0;

struct FormatToken {
    TokenKind kind;
    std::string_view text;  // as it stands in the text
    // What is compared: the text; for a printf directive the text after '%' and after the
    // number of a numbered one ("#x" for "%#x" and "%1$#x"); for a tag "<name>" or "</name>",
    // attributes left out.
    std::string key;
    size_t position;             // of its first byte
    int argument = kNoArgument;  // printf: kNextArgument, kNoArgument or the number
};

// The placeholders of a text, in its order.
std::vector<FormatToken> FormatTokens(std::string_view text);

// The text with each placeholder replaced by as many spaces, so that the digits and words
// inside placeholders are not read as numbers or terms.
std::string MaskFormatTokens(std::string_view text);

// A number of a text: a run of digits, with the groups that continue it: '.' or ',' followed
// by digits ("3.14", "1,000"), or a space or no-break space followed by exactly three digits
// ("10 000"). Numbers compare by their digits alone, so "1,000", "1 000" and "1000" are one
// number, and so are "3.5" and "3,5".
struct NumberToken {
    std::string_view text;
    std::string digits;
    // Joined to a word by a hyphen or an English ordinal suffix ("3-way", "1st", "32-битный"):
    // a translation may write such a number as a word ("трёхходовой", "первый"); or part of a
    // word, after a letter ("i18n", "x86"), which a translation may spell out.
    bool joined = false;
};
// The numbers of a text, in its order; digits inside placeholders are not numbers.
std::vector<NumberToken> Numbers(std::string_view text);

// What a translation carries over unchanged, in the text's order: URLs ("https://...",
// "www...."), e-mail addresses, paths ("/usr/share", "~/.config", "./configure", "C:\Temp")
// and command-line options ("--name", "-v"). Each begins at the start of the text or after
// white space, a bracket, a quote or '='; the marks that end a sentence after it are not part
// of it. So "and/or", "KB/s", "e-mail" and a dash " - " are none.
std::vector<std::string_view> Literals(std::string_view text);

}  // namespace qa
