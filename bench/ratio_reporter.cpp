#include "bench/ratio_reporter.h"

#include <cstdio>
#include <ostream>

namespace {

constexpr const char* kEngineSuffix = "/engine";
constexpr const char* kFloorSuffix = "/floor";
constexpr const char* kMedian = "median";

bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& reports) {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
        const bool usable = run.run_type == Run::RT_Iteration || run.aggregate_name == kMedian;
        if (usable && !run.error_occurred) {
            Record(run);
        }
    }
}

void RatioReporter::Record(const Run& run) {
    const std::string name = run.run_name.str();
    const bool engine = EndsWith(name, kEngineSuffix);
    if (!engine && !EndsWith(name, kFloorSuffix)) {
        return;
    }
    const std::string job =
        name.substr(0, name.size() - std::string(engine ? kEngineSuffix : kFloorSuffix).size());
    (engine ? m_pairs[job].engine : m_pairs[job].floor) = run.GetAdjustedCPUTime();
}

void RatioReporter::Finalize() {
    std::ostream& out = GetOutputStream();
    out << "\nEngine CPU time per iteration as a multiple of its floor:\n";
    for (const auto& [job, pair] : m_pairs) {
        if (pair.engine > 0 && pair.floor > 0) {
            char line[128];
            std::snprintf(line, sizeof line, "  %-28s %6.2fx\n", job.c_str(),
                          pair.engine / pair.floor);
            out << line;
        }
    }
    ConsoleReporter::Finalize();
}
