#include <nlohmann/json.hpp>

#include "codepage/cp1251.h"
#include "qa/report_writers.h"

namespace qa {
namespace {

using nlohmann::json;

std::string Utf8(std::string_view text) {
    return cp1251::ToUtf8(text);
}

json SetJson(const SetSummary& set, const CheckSelection& checks) {
    json findings = json::object();
    for (const Check check : kAllChecks) {
        if (checks.Has(check)) {
            findings[CheckName(check)] = set.findings[static_cast<size_t>(check)];
        }
    }
    return json{{"set", std::string(1, set.set)},
                {"records", set.records},
                {"with_translation", set.withTranslation},
                {"translated", set.translated},
                {"checked", set.checked},
                {"bookmarked", set.bookmarked},
                {"translated_percent", Percent(set.translated, set.records)},
                {"checked_percent", Percent(set.checked, set.records)},
                {"findings", findings}};
}

json SummaryJson(const QaSummary& summary) {
    json sets = json::array();
    for (const SetSummary& set : summary.sets) {
        sets.push_back(SetJson(set, summary.checks));
    }
    json missed = json::array();
    for (const MissedTerm& term : summary.missedTerms) {
        missed.push_back({{"term", Utf8(term.term)},
                          {"missed", term.missed},
                          {"occurrences", term.occurrences}});
    }
    return json{{"sets", sets},
                {"total_findings", summary.FindingCount()},
                {"in_baseline", summary.inBaseline},
                {"ignored", summary.ignored},
                {"missed_terms", missed},
                {"notes", summary.notes}};
}

}  // namespace

void WriteJsonReport(std::ostream& out, const QaResult& result) {
    // One finding per line, so that a report of many findings stays easy to read and to diff.
    out << "{\"findings\": [";
    bool first = true;
    for (const Finding& f : result.findings) {
        const json finding = {{"set", std::string(1, f.set)}, {"record", f.record},
                              {"check", CheckName(f.check)},  {"key", FindingKey(f)},
                              {"source", Utf8(f.source)},     {"translation", Utf8(f.translation)},
                              {"message", Utf8(f.message)}};
        out << (first ? "\n" : ",\n")
            << finding.dump(-1, ' ', false, json::error_handler_t::replace);
        first = false;
    }
    out << (first ? "" : "\n") << "],\n\"summary\": "
        << SummaryJson(result.summary).dump(2, ' ', false, json::error_handler_t::replace) << "}\n";
    out.flush();
}

}  // namespace qa
