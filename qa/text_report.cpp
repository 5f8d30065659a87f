#include <cstdio>
#include <string_view>

#include "codepage/cp1251.h"
#include "qa/report_writers.h"

namespace qa {
namespace {

// A field in UTF-8 with the characters that would break its line escaped.
std::string Escaped(std::string_view text) {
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
    return escaped;
}

// A text of the database as a field.
std::string Field(std::string_view cp1251Text) {
    return Escaped(cp1251::ToUtf8(cp1251Text));
}

std::string Share(uint32_t part, uint32_t whole) {
    char text[48];
    std::snprintf(text, sizeof text, "%u (%.1f%%)", part, Percent(part, whole));
    return text;
}

}  // namespace

void WriteTextSummary(std::ostream& out, const QaSummary& summary) {
    for (const SetSummary& set : summary.sets) {
        out << "# set " << set.set << ": " << set.records << " records, "
            << Share(set.withTranslation, set.records) << " with a translation, "
            << Share(set.translated, set.records) << " ticked translated, "
            << Share(set.checked, set.records) << " checked, " << set.bookmarked
            << " bookmarked\n# set " << set.set << " findings:";
        for (const Check check : kAllChecks) {
            if (summary.checks.Has(check)) {
                out << ' ' << CheckName(check) << ' ' << set.findings[static_cast<size_t>(check)];
            }
        }
        out << '\n';
    }
    out << "# findings in all: " << summary.FindingCount() << '\n';
    if (summary.inBaseline > 0 || summary.ignored > 0) {
        out << "# left out: " << summary.inBaseline << " in the baseline, " << summary.ignored
            << " judged false\n";
    }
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

void WriteTextReport(std::ostream& out, const QaResult& result, bool withSummary) {
    for (const Finding& f : result.findings) {
        out << f.set << '\t' << f.record << '\t' << CheckName(f.check) << '\t' << Field(f.source)
            << '\t' << Field(f.translation) << '\t' << Field(f.message) << '\t'
            << Escaped(FindingKey(f)) << '\n';
    }
    if (withSummary) {
        WriteTextSummary(out, result.summary);
    }
    out.flush();
}

}  // namespace qa
