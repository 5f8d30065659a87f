// A regular expression of RE2's syntax made to know the words of every alphabet, and the form
// of a text it runs over. RE2's own \w, \W, \b and \B know only ASCII, so "файла\b" would
// never match.
//
// \w and \W become classes of Unicode's letters and digits (and '_'). \b and \B cannot be
// written as classes: a pattern that has them runs over the text spelled with marks. Every
// character c then stands as K c K, where the mark K is '_' (a word character to RE2) when c is
// a letter, a digit or '_', a line feed when c is one, and 0x1F otherwise. Between two
// characters stand their marks, so RE2's byte test of a word boundary there gives the answer for
// the characters, and ^ and $ in multi-line mode see the line feeds; every other element of the
// pattern becomes (?:[marks]element[marks]), which takes one character with its two marks. A
// match found this way that does not begin between two characters is none: the search goes on
// from the next character.
//
// Both forms read ё as е (and Ё as Е): the text's letters are folded (cp1251::FoldVariant),
// and so is every ё written in the pattern; a class that names ё also takes е.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct WordPattern {
    // For texts as they are, in UTF-8: \b and \B are RE2's, which are right over ASCII texts.
    std::string direct;
    // For texts spelled with marks; empty when the pattern has no \b or \B.
    std::string spelled;
};

// The pattern given in UTF-8, rewritten; nullopt, with error set, for \C (one byte of a
// character) or \W (or [:^word:]) inside brackets. Any other fault of the syntax is left for
// RE2 to report: the pattern given should be compiled once as it is to give RE2's message.
std::optional<WordPattern> MakeWordPattern(std::string_view utf8, std::string& error);

// A text of the database (code page 1251) as a WordPattern runs over it: in UTF-8, ё read as
// е, and spelled with marks when spelled is true. subject is replaced.
void SpellText(std::string_view cp1251, bool spelled, std::string& subject);
// How many bytes of such a subject the character of a byte of the code page takes.
size_t SpelledLength(char cp1251, bool spelled);
