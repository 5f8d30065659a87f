#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "codepage/cp1251.h"
#include "qa/report_writers.h"

namespace qa {
namespace {

constexpr std::string_view kStyle = R"(
body { font-family: sans-serif; margin: 1.5em; color: #222; }
table { border-collapse: collapse; margin-bottom: 2em; }
th, td { border: 1px solid #bbb; padding: 0.25em 0.5em; vertical-align: top; text-align: left; }
th { background: #eee; cursor: pointer; user-select: none; white-space: nowrap; }
th[aria-sort="ascending"]::after { content: " \25B2"; }
th[aria-sort="descending"]::after { content: " \25BC"; }
td { white-space: pre-wrap; }
td.number { text-align: right; font-variant-numeric: tabular-nums; }
td.record { font-weight: bold; }
.none { color: #666; }
)";

// Sorts a table by the column whose heading was clicked; a second click reverses the order.
// Columns whose heading says data-type="number" compare as numbers.
constexpr std::string_view kScript = R"(
function sortTable(th) {
  const table = th.closest('table');
  const body = table.tBodies[0];
  const column = Array.prototype.indexOf.call(th.parentNode.children, th);
  const numeric = th.dataset.type === 'number';
  const ascending = th.getAttribute('aria-sort') !== 'ascending';
  for (const other of th.parentNode.children) other.removeAttribute('aria-sort');
  th.setAttribute('aria-sort', ascending ? 'ascending' : 'descending');
  const value = row => row.cells[column].textContent;
  const compare = numeric ? (a, b) => parseFloat(value(a)) - parseFloat(value(b))
                          : (a, b) => value(a).localeCompare(value(b));
  const rows = Array.from(body.rows);
  rows.sort((a, b) => ascending ? compare(a, b) : compare(b, a));
  for (const row of rows) body.appendChild(row);
}
for (const th of document.querySelectorAll('table.sortable th')) {
  th.addEventListener('click', () => sortTable(th));
}
)";

std::string Escaped(std::string_view utf8) {
    std::string html;
    html.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
            case '&':
                html += "&amp;";
                break;
            case '<':
                html += "&lt;";
                break;
            case '>':
                html += "&gt;";
                break;
            case '"':
                html += "&quot;";
                break;
            default:
                html += c;
        }
    }
    return html;
}

std::string Cell(std::string_view cp1251Text) {
    return "<td>" + Escaped(cp1251::ToUtf8(cp1251Text)) + "</td>";
}

std::string NumberCell(uint32_t value, const char* extraClass = "") {
    return std::string("<td class=\"number") + extraClass + "\">" + std::to_string(value) + "</td>";
}

std::string PercentCell(uint32_t part, uint32_t whole) {
    char text[64];
    std::snprintf(text, sizeof text, "<td class=\"number\">%.1f</td>", Percent(part, whole));
    return text;
}

std::string Heading(const char* title, bool numeric) {
    return std::string("<th") + (numeric ? " data-type=\"number\"" : "") + ">" + title + "</th>";
}

class HtmlReport : public ReportWriter {
public:
    HtmlReport(std::ostream& out, const CheckSelection& checks) : m_out(out), m_checks(checks) {}

    void Add(const Finding& f) override {
        std::string& rows = m_rows[static_cast<size_t>(f.check)];
        rows += "<tr><td>";
        rows += f.set;
        rows += "</td>" + NumberCell(f.record, " record") + Cell(f.source) + Cell(f.translation) +
                Cell(f.message) + "</tr>\n";
    }

    void Finish(const QaSummary& summary) override {
        m_out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
              << "<title>NorvexDB quality report</title>\n<style>" << kStyle
              << "</style>\n</head>\n<body>\n<h1>Quality report</h1>\n"
              << "<p>Record numbers are those the editor's go-to box takes. "
              << "Click a column's heading to sort by it.</p>\n";
        WriteProgress(summary);
        WriteMissedTerms(summary);
        for (const Check check : kAllChecks) {
            if (m_checks.Has(check)) {
                WriteCheck(check, summary);
            }
        }
        for (const std::string& note : summary.notes) {
            m_out << "<p class=\"note\">" << Escaped(note) << "</p>\n";
        }
        m_out << "<script>" << kScript << "</script>\n</body>\n</html>\n";
        m_out.flush();
    }

private:
    void WriteProgress(const QaSummary& summary) {
        m_out << "<h2 id=\"progress\">Progress</h2>\n<table class=\"sortable\" "
                 "id=\"progress-table\">\n<thead><tr>"
              << Heading("Set", false) << Heading("Records", true)
              << Heading("With a translation", true) << Heading("Translated %", true)
              << Heading("Checked %", true) << Heading("Bookmarked", true);
        for (const Check check : kAllChecks) {
            m_out << Heading(CheckName(check), true);
        }
        m_out << "</tr></thead>\n<tbody>\n";
        for (const SetSummary& set : summary.sets) {
            m_out << "<tr><td>" << set.set << "</td>" << NumberCell(set.records)
                  << NumberCell(set.withTranslation) << PercentCell(set.translated, set.records)
                  << PercentCell(set.checked, set.records) << NumberCell(set.bookmarked);
            for (const Check check : kAllChecks) {
                m_out << NumberCell(set.findings[static_cast<size_t>(check)]);
            }
            m_out << "</tr>\n";
        }
        m_out << "</tbody>\n</table>\n";
    }

    void WriteMissedTerms(const QaSummary& summary) {
        if (summary.missedTerms.empty()) {
            return;
        }
        m_out << "<h2 id=\"missed-terms\">Terms most often missed</h2>\n"
                 "<table class=\"sortable\" id=\"missed-terms-table\">\n<thead><tr>"
              << Heading("Term", false) << Heading("Missed", true) << Heading("Occurrences", true)
              << "</tr></thead>\n<tbody>\n";
        for (const MissedTerm& term : summary.missedTerms) {
            m_out << "<tr>" << Cell(term.term) << NumberCell(term.missed)
                  << NumberCell(term.occurrences) << "</tr>\n";
        }
        m_out << "</tbody>\n</table>\n";
    }

    void WriteCheck(Check check, const QaSummary& summary) {
        uint32_t count = 0;
        for (const SetSummary& set : summary.sets) {
            count += set.findings[static_cast<size_t>(check)];
        }
        const std::string name = CheckName(check);
        m_out << "<h2 id=\"" << name << "\">" << name << " (" << count << ")</h2>\n";
        std::string& rows = m_rows[static_cast<size_t>(check)];
        if (rows.empty()) {
            m_out << "<p class=\"none\">No findings.</p>\n";
            return;
        }
        m_out << "<table class=\"sortable findings\" id=\"" << name << "-table\">\n<thead><tr>"
              << Heading("Set", false) << Heading("Record", true) << Heading("Source", false)
              << Heading("Translation", false) << Heading("Problem", false)
              << "</tr></thead>\n<tbody>\n"
              << rows << "</tbody>\n</table>\n";
        rows = {};
    }

    std::ostream& m_out;
    CheckSelection m_checks;
    std::array<std::string, kCheckCount> m_rows;
};

}  // namespace

std::unique_ptr<ReportWriter> MakeHtmlReport(std::ostream& out, const CheckSelection& checks) {
    return std::make_unique<HtmlReport>(out, checks);
}

}  // namespace qa
