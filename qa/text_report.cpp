#include <cstdio>
#include <string_view>

#include "codepage/cp1251.h"
#include "qa/report_writers.h"

namespace qa {
namespace {

std::string Field(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\r':
                escaped += "\\r";
                break;
            default:
                escaped += c;
        }
    }
    return cp1251::ToUtf8(escaped);
}

std::string Share(uint32_t part, uint32_t whole) {
    char text[48];
    std::snprintf(text, sizeof text, "%u (%.1f%%)", part, Percent(part, whole));
    return text;
}

class TextReport : public ReportWriter {
public:
    TextReport(std::ostream& out, bool withSummary) : m_out(out), m_withSummary(withSummary) {}

    void Add(const Finding& f) override {
        m_out << f.set << '\t' << f.record << '\t' << CheckName(f.check) << '\t' << Field(f.source)
              << '\t' << Field(f.translation) << '\t' << Field(f.message) << '\n';
    }

    void Finish(const QaSummary& summary) override {
        if (m_withSummary) {
            WriteTextSummary(m_out, summary);
        }
        m_out.flush();
    }

private:
    std::ostream& m_out;
    bool m_withSummary;
};

}  // namespace

void WriteTextSummary(std::ostream& out, const QaSummary& summary) {
    for (const SetSummary& set : summary.sets) {
        out << "# set " << set.set << ": " << set.records << " records, "
            << Share(set.withTranslation, set.records) << " with a translation, "
            << Share(set.translated, set.records) << " ticked translated, "
            << Share(set.checked, set.records) << " checked, " << set.bookmarked
            << " bookmarked\n# set " << set.set << " findings:";
        for (const Check check : kAllChecks) {
            out << ' ' << CheckName(check) << ' ' << set.findings[static_cast<size_t>(check)];
        }
        out << '\n';
    }
    out << "# findings in all: " << summary.FindingCount() << '\n';
    if (!summary.missedTerms.empty()) {
        out << "# terms most often missed (missed of occurrences):";
        for (const MissedTerm& term : summary.missedTerms) {
            out << " \"" << cp1251::ToUtf8(term.term) << "\" " << term.missed << '/'
                << term.occurrences;
        }
        out << '\n';
    }
    for (const std::string& note : summary.notes) {
        out << "# " << note << '\n';
    }
}

std::unique_ptr<ReportWriter> MakeTextReport(std::ostream& out, bool withSummary) {
    return std::make_unique<TextReport>(out, withSummary);
}

}  // namespace qa
