#include "tools/norvexdb/problems.h"

#include <cstdio>

namespace {

constexpr layout::FindingKind kKinds[] = {layout::FindingKind::damage, layout::FindingKind::notice};

}  // namespace

const char* KindName(layout::FindingKind kind) {
    return kind == layout::FindingKind::damage ? "damage" : "notice";
}

void PrintProblems(const layout::IntegrityReport& report) {
    for (const layout::FindingKind kind : kKinds) {
        for (const layout::Problem& problem : report.problems) {
            if (problem.kind != kind) {
                continue;
            }
            std::string line = std::string(KindName(kind)) + ": " + problem.file + ": ";
            if (problem.record != 0) {
                line += "record " + std::to_string(problem.record) + ": ";
            }
            if (!problem.field.empty()) {
                line += problem.field + ": ";
            }
            std::printf("%s%s\n", line.c_str(), problem.message.c_str());
        }
        for (const layout::OmittedProblems& more : report.omitted) {
            if (more.kind == kind) {
                std::printf("%s: %s: %llu more not listed\n", KindName(kind), more.file.c_str(),
                            static_cast<unsigned long long>(more.count));
            }
        }
    }
}

nlohmann::json ProblemsJson(const layout::IntegrityReport& report) {
    nlohmann::json problems = nlohmann::json::array();
    for (const layout::Problem& problem : report.problems) {
        problems.push_back({
            {"kind", KindName(problem.kind)},
            {"file", problem.file},
            {"record", problem.record != 0 ? nlohmann::json(problem.record) : nlohmann::json()},
            {"field", !problem.field.empty() ? nlohmann::json(problem.field) : nlohmann::json()},
            {"message", problem.message},
        });
    }
    return problems;
}

nlohmann::json OmittedJson(const layout::IntegrityReport& report) {
    nlohmann::json omitted = nlohmann::json::array();
    for (const layout::OmittedProblems& more : report.omitted) {
        omitted.push_back(
            {{"kind", KindName(more.kind)}, {"file", more.file}, {"count", more.count}});
    }
    return omitted;
}
