#include "tools/norvexdb/set_choice.h"

#include <algorithm>

#include "layout/database_files.h"

void AddSetOption(CLI::App& command, std::vector<std::string>& letters, const std::string& help) {
    command.add_option("--set", letters, help)
        ->check(CLI::IsMember({"M", "U", "V"}, CLI::ignore_case))
        ->allow_extra_args(false)
        ->type_name("SET");
}

std::vector<int> ChosenSets(const std::vector<std::string>& letters) {
    std::vector<int> sets;
    for (int set = 0; set < layout::kTableSetCount; ++set) {
        const bool chosen = std::any_of(letters.begin(), letters.end(), [&](const std::string& l) {
            return layout::SetIndex(l[0]) == set;
        });
        if (chosen || letters.empty()) {
            sets.push_back(set);
        }
    }
    return sets;
}
