// The checks that user-interface strings need, of one source and its translation (code page
// 1251). Each returns what is wrong, for a person, or an empty text when the translation is
// right. An empty translation is not checked here (the state check speaks of it).
#pragma once

#include <string>
#include <string_view>

namespace qa {

// The white space at the start and at the end are the same bytes; the lines end alike (with
// CR LF or with LF alone); and a label or message (a source of fewer than 50 characters) of one
// line is translated by one line, one of several lines by several. Longer texts are help texts
// that a translation wraps anew.
std::string CheckWhitespace(std::string_view source, std::string_view translation);

// The mnemonic marker of a menu item or a button: '&' before a letter or digit ("&File",
// "Save &As"; not "&&", an entity "&amp;" or "R & D") or '_' before a letter at the start of a
// word ("_File", "Save _As"; not "file_name"). A source with one marker needs exactly one in
// its translation, of the same kind, on a letter; a translation adds none the source lacks.
// A source with several markers is not a label and is left alone.
std::string CheckAccelerators(std::string_view source, std::string_view translation);

// A word of letters written twice in a row with one white-space character between, in any case
// ("в в", "Файл файл", "файл\nфайл"), unless the source doubles a word too ("very very"). Words
// a placeholder or a wider gap parts ("в %s в", the columns of a help text) are no doubling.
std::string CheckDoubledWords(std::string_view source, std::string_view translation);

// Brackets and quotes close in the order they open: () [] {} «» “” „“ `' and straight double
// quotes in pairs. Only a translation of a source whose own close is checked, so list markers
// ("1)", "а)") and smileys that stand in both are left alone; placeholders and a mark quoted on
// its own ("no '(' to match ')'") are not read.
std::string CheckBrackets(std::string_view source, std::string_view translation);

// The case of the first letter: a translation begins with a capital where its source does,
// and with a small letter where its source does ("of %d files" → "из %d файлов"). Left alone
// are texts that begin with something other than a plain word of two or more letters (a number,
// a placeholder, an option, a word in capitals alone such as "URL", a word of both such as
// "iPod", a word with digits), translations that begin with a Latin word, and sources whose
// first word the translation keeps (a name or a command: "basenc encodes" → "Программа basenc
// кодирует").
std::string CheckCapitals(std::string_view source, std::string_view translation);

}  // namespace qa
