// Letters as the searches over translations compare them in code page 1251: find and the
// quality checks fold texts here, so that they agree on which texts are the same. (The
// dictionary's prefix search folds a to z alone, layout/dictionary_search.h.)
//
// - Case: every capital letter, Latin (A to Z) and Cyrillic (А to Я, Ё, and the capitals of the
//   other Cyrillic alphabets the code page holds, such as Ґ, Є, І, Ї, Ў, Ђ, Љ), folds to its
//   small letter.
// - Letter variants: Russian writes ё as е as often as not, so ё folds to е and Ё to Е.
//
// Every other byte stays as it is, so a folded text has the length of the text and each byte
// stands where its original stood.
#pragma once

#include <string>
#include <string_view>

namespace cp1251 {

// Case alone: the byte's small letter, or the byte itself.
char FoldCase(char byte);
// Letter variants alone: е for ё, Е for Ё, or the byte itself.
char FoldVariant(char byte);

// Both: what the searches compare.
char FoldForSearch(char byte);
std::string FoldForSearch(std::string_view text);
// The same into out, which is replaced; for a search that folds many texts into one buffer.
void FoldForSearchInto(std::string_view text, std::string& out);

}  // namespace cp1251
