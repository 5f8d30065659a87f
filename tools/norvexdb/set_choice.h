// The --set option of the commands that work on table sets: M, U and V, as the editor's combo
// box names them by their first letter.
#pragma once

#include <CLI/CLI.hpp>

#include <vector>

// Adds --set (one letter each time, repeatable, any case) to command; the sets chosen go into
// letters.
void AddSetOption(CLI::App& command, std::vector<std::string>& letters, const std::string& help);
// The set numbers (0 to 2) of the letters chosen, in the editor's order; all sets for none.
std::vector<int> ChosenSets(const std::vector<std::string>& letters);
