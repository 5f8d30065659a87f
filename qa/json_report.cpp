#include <nlohmann/json.hpp>

#include "codepage/cp1251.h"
#include "qa/report_writers.h"

namespace qa {
namespace {

using nlohmann::json;

std::string Utf8(std::string_view text) {
    return cp1251::ToUtf8(text);
}

json SetJson(const SetSummary& set) {
    json findings = json::object();
    for (const Check check : kAllChecks) {
        findings[CheckName(check)] = set.findings[static_cast<size_t>(check)];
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
        sets.push_back(SetJson(set));
    }
    json missed = json::array();
    for (const MissedTerm& term : summary.missedTerms) {
        missed.push_back({{"term", Utf8(term.term)},
                          {"missed", term.missed},
                          {"occurrences", term.occurrences}});
    }
    return json{{"sets", sets},
                {"total_findings", summary.FindingCount()},
                {"missed_terms", missed},
                {"notes", summary.notes}};
}

class JsonReport : public ReportWriter {
public:
    explicit JsonReport(std::ostream& out) : m_out(out) { m_out << "{\"findings\": ["; }

    void Add(const Finding& f) override {
        const json finding = {{"set", std::string(1, f.set)},       {"record", f.record},
                              {"check", CheckName(f.check)},        {"source", Utf8(f.source)},
                              {"translation", Utf8(f.translation)}, {"message", Utf8(f.message)}};
        m_out << (m_first ? "\n" : ",\n") << finding.dump();
        m_first = false;
    }

    void Finish(const QaSummary& summary) override {
        m_out << (m_first ? "" : "\n") << "],\n\"summary\": " << SummaryJson(summary).dump(2)
              << "}\n";
        m_out.flush();
    }

private:
    std::ostream& m_out;
    bool m_first = true;
};

}  // namespace

std::unique_ptr<ReportWriter> MakeJsonReport(std::ostream& out) {
    return std::make_unique<JsonReport>(out);
}

}  // namespace qa
