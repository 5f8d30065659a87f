// Characters and words of code page 1251 texts as the quality checks see them.
//
// Letters are the Latin letters a-z and A-Z and every Cyrillic letter the code page holds;
// digits are 0-9; white space is space, tab, line feed, carriage return, vertical tab, form
// feed and the no-break space (0xA0). Folding case maps every upper-case letter to its
// lower-case one and leaves every other byte as it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qa {

bool IsLetter(char c);
bool IsDigit(char c);
bool IsSpace(char c);
bool IsLatinLetter(char c);
bool IsCyrillicLetter(char c);

// The byte with its case folded.
char FoldCase(char c);
// The text with every letter folded to lower case.
std::string FoldCase(std::string_view text);
// The text as the consistency check compares sources: case folded, every run of white space
// one space, none at either end.
std::string FoldCaseAndSpace(std::string_view text);

// A word: a run of letters, digits and '_', in which a single apostrophe or hyphen may stand
// between two such characters ("don't", "built-in", "up-to-date"). Words are views into the
// text, in its order.
std::vector<std::string_view> Words(std::string_view text);

// The white space at the start of a text, and at its end.
std::string_view LeadingSpace(std::string_view text);
std::string_view TrailingSpace(std::string_view text);

// Appends item to a list, after separator when the list is not empty.
void AppendItem(std::string& list, std::string_view separator, std::string_view item);

// Whether a folded word is an English function word: an article, pronoun, preposition,
// conjunction, auxiliary or modal verb or one of the commonest adverbs ("the", "of", "cannot").
// A translation renders them by grammar or leaves them out, so they are no terms.
bool IsEnglishFunctionWord(std::string_view word);

// Whether a word of two or more letters is written in capitals alone: an argument's name in a
// usage text ("FILE") or an abbreviation ("RFC"), not a term.
bool IsWrittenInCapitals(std::string_view word);

// Whether the word is made of letters alone (with its inner apostrophes and hyphens).
bool IsLetterWord(std::string_view word);

}  // namespace qa
