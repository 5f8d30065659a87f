// Letter case in code page 1251, for searches that ignore it: every capital letter, Latin
// (A to Z) and Cyrillic (А to Я, Ё, and the capitals of the other Cyrillic alphabets the code
// page holds, such as Ґ, Є, І, Ї, Ў, Ђ, Љ), folds to its small letter; every other byte stays.
#pragma once

#include <string>
#include <string_view>

namespace cp1251 {

// The byte's letter in small case, or the byte itself.
char FoldCase(char byte);
// The text with every letter in small case.
std::string FoldCase(std::string_view text);
// The same into out, which is replaced; for a search that folds many texts into one buffer.
void FoldCaseInto(std::string_view text, std::string& out);

}  // namespace cp1251
