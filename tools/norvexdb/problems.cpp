#include "tools/norvexdb/problems.h"

#include <cstdio>

void PrintProblems(const layout::IntegrityReport& report) {
    for (const layout::Problem& problem : report.problems) {
        std::string line = problem.file + ": ";
        if (problem.record != 0) {
            line += "record " + std::to_string(problem.record) + ": ";
        }
        if (!problem.field.empty()) {
            line += problem.field + ": ";
        }
        std::printf("%s%s\n", line.c_str(), problem.message.c_str());
    }
    for (const auto& [file, count] : report.omitted) {
        std::printf("%s: %llu more problems not listed\n", file.c_str(),
                    static_cast<unsigned long long>(count));
    }
}

nlohmann::json ProblemsJson(const layout::IntegrityReport& report) {
    nlohmann::json problems = nlohmann::json::array();
    for (const layout::Problem& problem : report.problems) {
        problems.push_back({
            {"file", problem.file},
            {"record", problem.record != 0 ? nlohmann::json(problem.record) : nlohmann::json()},
            {"field", !problem.field.empty() ? nlohmann::json(problem.field) : nlohmann::json()},
            {"message", problem.message},
        });
    }
    return problems;
}
