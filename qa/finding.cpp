#include "qa/finding.h"

#include <numeric>

#include "codepage/cp1251.h"

namespace qa {

const char* CheckName(Check check) {
    static constexpr std::array<const char*, kCheckCount> kNames = {
        "consistency",  "twins",    "state",       "terminology", "usage",        "spelling",
        "placeholders", "numbers",  "punctuation", "whitespace",  "accelerators", "doubled",
        "brackets",     "literals", "capitals",    "length"};
    return kNames[static_cast<size_t>(check)];
}

std::optional<Check> CheckByName(std::string_view name) {
    for (const Check check : kAllChecks) {
        if (name == CheckName(check)) {
            return check;
        }
    }
    return std::nullopt;
}

CheckSelection CheckSelection::All() {
    CheckSelection all;
    all.m_on.fill(true);
    return all;
}

std::optional<CheckSelection> CheckSelection::Parse(std::string_view list, std::string& unknown) {
    CheckSelection selection;
    bool any = false;
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        if (name.empty()) {
            continue;
        }
        const std::optional<Check> check = CheckByName(name);
        if (!check) {
            unknown = std::string(name);
            return std::nullopt;
        }
        selection.Set(*check, true);
        any = true;
    }
    if (!any) {
        unknown.clear();
        return std::nullopt;
    }
    return selection;
}

std::string FindingKey(const Finding& finding) {
    return std::string(1, finding.set) + ':' + std::to_string(finding.record) + ':' +
           CheckName(finding.check) + ':' + cp1251::ToUtf8(finding.what);
}

uint32_t SetSummary::FindingCount() const {
    return std::accumulate(findings.begin(), findings.end(), 0u);
}

uint32_t QaSummary::FindingCount() const {
    uint32_t count = 0;
    for (const SetSummary& set : sets) {
        count += set.FindingCount();
    }
    return count;
}

uint32_t QaSummary::FindingCount(Check check) const {
    uint32_t count = 0;
    for (const SetSummary& set : sets) {
        count += set.findings[static_cast<size_t>(check)];
    }
    return count;
}

double Percent(uint32_t part, uint32_t whole) {
    return whole == 0 ? 0.0 : static_cast<double>(part) * 100.0 / whole;
}

}  // namespace qa
