#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "codepage/cp1251.h"
#include "layout/db_layout.h"
#include "qa/report_writers.h"

namespace qa {
namespace {

// Tables fill the window's width and wrap their texts anywhere, so that nothing scrolls
// sideways; their columns keep their shares.
constexpr std::string_view kStyle = R"(
body { font-family: sans-serif; margin: 1.5em; color: #222; }
table { border-collapse: collapse; margin-bottom: 2em; width: 100%; table-layout: fixed; }
th, td { border: 1px solid #bbb; padding: 0.25em 0.5em; vertical-align: top; text-align: left;
         overflow-wrap: anywhere; }
th { background: #eee; }
table.sortable th { cursor: pointer; user-select: none; }
th[aria-sort="ascending"]::after { content: " \25B2"; }
th[aria-sort="descending"]::after { content: " \25BC"; }
td { white-space: pre-wrap; }
td.number, th.number { text-align: right; font-variant-numeric: tabular-nums; }
table.findings col.set { width: 3em; }
table.findings col.record { width: 5em; }
table.findings col.text { width: 32%; }
table.contents { width: auto; min-width: 30em; max-width: 100%; }
fieldset { margin-bottom: 1.5em; border: 1px solid #bbb; }
fieldset label { display: inline-block; margin-right: 1em; white-space: nowrap; }
pre { white-space: pre-wrap; overflow-wrap: anywhere; background: #f6f6f6; padding: 0.5em; }
.none { color: #666; }
)";

// Sorts a table by the column whose heading was clicked; a second click reverses the order.
// Columns whose heading says data-type="number" compare as numbers. The filter shows the
// sections of the checks ticked and, in them, the rows of the sets ticked, and counts them.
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
function applyFilter() {
  const ticked = name => new Set(Array.from(
      document.querySelectorAll('#filter input[name="' + name + '"]:checked'), box => box.value));
  const checks = ticked('check');
  const sets = ticked('set');
  for (const section of document.querySelectorAll('section.check')) {
    section.hidden = !checks.has(section.dataset.check);
    let shown = 0;
    for (const row of section.querySelectorAll('tbody tr')) {
      row.hidden = !sets.has(row.dataset.set);
      shown += row.hidden ? 0 : 1;
    }
    section.querySelector('.shown').textContent = shown;
  }
}
for (const box of document.querySelectorAll('#filter input')) {
  box.addEventListener('change', applyFilter);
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

std::string Text(std::string_view cp1251Text) {
    return Escaped(cp1251::ToUtf8(cp1251Text));
}

std::string Cell(std::string_view cp1251Text) {
    return "<td>" + Text(cp1251Text) + "</td>";
}

std::string NumberCell(uint32_t value) {
    return "<td class=\"number\">" + std::to_string(value) + "</td>";
}

std::string PercentCell(uint32_t part, uint32_t whole) {
    char text[64];
    std::snprintf(text, sizeof text, "<td class=\"number\">%.1f</td>", Percent(part, whole));
    return text;
}

std::string Heading(const char* title, bool numeric) {
    return std::string("<th") + (numeric ? " class=\"number\" data-type=\"number\"" : "") + ">" +
           title + "</th>";
}

// The anchor of a record's texts.
std::string RecordId(char set, uint32_t record) {
    return std::string("record-") + set + "-" + std::to_string(record);
}

std::string StateWords(uint8_t flags) {
    std::string words;
    const std::pair<uint8_t, const char*> bits[] = {{layout::kFlagTranslated, "translated"},
                                                    {layout::kFlagChecked, "checked"},
                                                    {layout::kFlagBookmark, "bookmarked"}};
    for (const auto& [bit, word] : bits) {
        if ((flags & bit) != 0) {
            words += (words.empty() ? "" : ", ") + std::string(word);
        }
    }
    return words.empty() ? "none" : words;
}

class HtmlReport {
public:
    HtmlReport(std::ostream& out, const QaResult& result)
        : m_out(out), m_result(result), m_summary(result.summary) {}

    void Write() {
        m_out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
              << "<meta name=\"viewport\" content=\"width=device-width\">\n"
              << "<title>NorvexDB quality report</title>\n<style>" << kStyle
              << "</style>\n</head>\n<body>\n<h1>Quality report</h1>\n"
              << "<p>Record numbers are those the editor's go-to box takes; a click on one shows "
                 "the record's texts. A click on a column's heading sorts by it.</p>\n";
        WriteContents();
        WriteFilter();
        WriteProgress();
        WriteMissedTerms();
        for (const Check check : kAllChecks) {
            if (m_summary.checks.Has(check)) {
                WriteCheck(check);
            }
        }
        WriteRecords();
        for (const std::string& note : m_summary.notes) {
            m_out << "<p class=\"note\">" << Escaped(note) << "</p>\n";
        }
        m_out << "<script>" << kScript << "</script>\n</body>\n</html>\n";
        m_out.flush();
    }

private:
    void WriteContents() {
        m_out << "<h2 id=\"contents\">Contents</h2>\n<table class=\"contents\" "
                 "id=\"contents-table\">\n<thead><tr>"
              << Heading("Check", false);
        for (const SetSummary& set : m_summary.sets) {
            m_out << "<th class=\"number\">" << set.set << "</th>";
        }
        m_out << Heading("All", true) << "</tr></thead>\n<tbody>\n";
        for (const Check check : kAllChecks) {
            if (!m_summary.checks.Has(check)) {
                continue;
            }
            const std::string name = CheckName(check);
            m_out << "<tr><td><a href=\"#" << name << "\">" << name << "</a></td>";
            for (const SetSummary& set : m_summary.sets) {
                m_out << NumberCell(set.findings[static_cast<size_t>(check)]);
            }
            m_out << NumberCell(m_summary.FindingCount(check)) << "</tr>\n";
        }
        m_out << "</tbody>\n</table>\n";
        if (m_summary.inBaseline > 0 || m_summary.ignored > 0) {
            m_out << "<p>Left out: " << m_summary.inBaseline << " findings of the baseline, "
                  << m_summary.ignored << " judged false.</p>\n";
        }
    }

    void WriteFilter() {
        m_out << "<fieldset id=\"filter\"><legend>Show</legend>\n<div>";
        for (const Check check : kAllChecks) {
            if (m_summary.checks.Has(check)) {
                WriteBox("check", CheckName(check));
            }
        }
        m_out << "</div>\n<div>";
        for (const SetSummary& set : m_summary.sets) {
            WriteBox("set", std::string("set ") + set.set, std::string(1, set.set));
        }
        m_out << "</div>\n</fieldset>\n";
    }

    void WriteBox(const char* name, const std::string& label, std::string value = {}) {
        value = value.empty() ? label : value;
        m_out << "<label><input type=\"checkbox\" name=\"" << name << "\" value=\"" << value
              << "\" checked> " << label << "</label>";
    }

    void WriteProgress() {
        m_out << "<h2 id=\"progress\">Progress</h2>\n<table class=\"sortable\" "
                 "id=\"progress-table\">\n<thead><tr>"
              << Heading("Set", false) << Heading("Records", true)
              << Heading("With a translation", true) << Heading("Translated %", true)
              << Heading("Checked %", true) << Heading("Bookmarked", true)
              << Heading("Findings", true) << "</tr></thead>\n<tbody>\n";
        for (const SetSummary& set : m_summary.sets) {
            m_out << "<tr><td>" << set.set << "</td>" << NumberCell(set.records)
                  << NumberCell(set.withTranslation) << PercentCell(set.translated, set.records)
                  << PercentCell(set.checked, set.records) << NumberCell(set.bookmarked)
                  << NumberCell(set.FindingCount()) << "</tr>\n";
        }
        m_out << "</tbody>\n</table>\n";
    }

    void WriteMissedTerms() {
        if (m_summary.missedTerms.empty()) {
            return;
        }
        m_out << "<h2 id=\"missed-terms\">Terms most often missed</h2>\n"
                 "<table class=\"sortable\" id=\"missed-terms-table\">\n<thead><tr>"
              << Heading("Term", false) << Heading("Missed", true) << Heading("Occurrences", true)
              << "</tr></thead>\n<tbody>\n";
        for (const MissedTerm& term : m_summary.missedTerms) {
            m_out << "<tr>" << Cell(term.term) << NumberCell(term.missed)
                  << NumberCell(term.occurrences) << "</tr>\n";
        }
        m_out << "</tbody>\n</table>\n";
    }

    void WriteCheck(Check check) {
        const std::string name = CheckName(check);
        const uint32_t count = m_summary.FindingCount(check);
        m_out << "<section class=\"check\" data-check=\"" << name << "\">\n<h2 id=\"" << name
              << "\">" << name << " (<span class=\"shown\">" << count << "</span>)</h2>\n";
        if (count == 0) {
            m_out << "<p class=\"none\">No findings.</p>\n</section>\n";
            return;
        }
        m_out << "<table class=\"sortable findings\" id=\"" << name << "-table\">\n"
              << "<colgroup><col class=\"set\"><col class=\"record\"><col class=\"text\">"
                 "<col class=\"text\"><col></colgroup>\n<thead><tr>"
              << Heading("Set", false) << Heading("Record", true) << Heading("Source", false)
              << Heading("Translation", false) << Heading("Problem", false)
              << "</tr></thead>\n<tbody>\n";
        for (const Finding& f : m_result.findings) {
            if (f.check == check) {
                m_out << "<tr data-set=\"" << f.set << "\"><td>" << f.set
                      << "</td><td class=\"number\"><a href=\"#" << RecordId(f.set, f.record)
                      << "\">" << f.record << "</a></td>" << Cell(f.source) << Cell(f.translation)
                      << Cell(f.message) << "</tr>\n";
            }
        }
        m_out << "</tbody>\n</table>\n</section>\n";
    }

    // Each record found, once, with its texts as `norvexdb find` prints them and its findings.
    void WriteRecords() {
        std::map<std::pair<char, uint32_t>, std::vector<const Finding*>> records;
        for (const Finding& f : m_result.findings) {
            records[{f.set, f.record}].push_back(&f);
        }
        if (records.empty()) {
            return;
        }
        m_out << "<h2 id=\"records\">Records</h2>\n";
        for (const auto& [where, findings] : records) {
            const auto& [set, record] = where;
            const Finding& first = *findings.front();
            const std::string prefix = std::string(1, set) + " " + std::to_string(record) + " ";
            m_out << "<section class=\"record\" id=\"" << RecordId(set, record) << "\">\n<h3>"
                  << prefix << "</h3>\n<pre>" << prefix << "source: " << Text(first.source) << '\n'
                  << prefix << "translation: " << Text(first.translation) << '\n'
                  << prefix << "comment: " << Text(first.comment) << '\n'
                  << prefix << "state: " << StateWords(first.flags) << "</pre>\n<ul>\n";
            for (const Finding* f : findings) {
                m_out << "<li><a href=\"#" << CheckName(f->check) << "\">" << CheckName(f->check)
                      << "</a>: " << Text(f->message) << "</li>\n";
            }
            m_out << "</ul>\n</section>\n";
        }
    }

    std::ostream& m_out;
    const QaResult& m_result;
    const QaSummary& m_summary;
};

}  // namespace

void WriteHtmlReport(std::ostream& out, const QaResult& result) {
    HtmlReport(out, result).Write();
}

}  // namespace qa
