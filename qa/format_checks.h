// The checks of one source and its translation that need nothing else: placeholders, numbers
// and punctuation. Each returns what is wrong, for a person (code page 1251), or an empty
// text when the translation is right. Both texts are code page 1251; an empty translation is
// not checked here (the state check speaks of it).
#pragma once

#include <string>
#include <string_view>

namespace qa {

// Every placeholder of the source stands in the translation as often, and none is added
// (format_tokens.h names them). Only printf directives that take their arguments in order
// ("%s", "%d") must keep their order; numbered directives, brace placeholders, tags,
// entities and escapes may move.
std::string CheckPlaceholders(std::string_view source, std::string_view translation);

// Every number of the source stands in the translation as often, and none is added; numbers
// compare by their digits ("1,000" matches "1 000"). A number joined to a word ("3-way",
// "1st", "i18n") need not stand in the other text, but matches one there. A number from 0 to
// 10 may be written as a word instead: one missing from the translation is excused when a word
// of the translation begins as a Russian numeral of it does ("2" by "два", "двух", "второй"),
// one added by the translation when the source has the English word ("two", "second").
std::string CheckNumbers(std::string_view source, std::string_view translation);

// Every URL, e-mail address, path and command-line option of the source (format_tokens.h)
// stands in the translation unchanged, as often, and the translation adds none.
std::string CheckLiterals(std::string_view source, std::string_view translation);

// The final punctuation mark is the same: one of "." ":" "?" "!" and the ellipsis ("…" or
// "..."), or none; white space after it is the whitespace check's (ui_checks.h). Closing quotes
// and brackets after the mark are looked through, so "Done." and «Готово». agree.
std::string CheckPunctuation(std::string_view source, std::string_view translation);

}  // namespace qa
