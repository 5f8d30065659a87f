// The reports of a run: plain text, JSON and one self-contained HTML page. Each takes the
// findings one by one as the checks make them (code page 1251) and writes UTF-8.
//
//   text  one line per finding, six fields separated by tabs: set, record, check, source,
//         translation, message; a backslash, tab, line feed or carriage return inside a field
//         is written "\\", "\t", "\n", "\r". With the summary, lines beginning with "# " follow.
//   json  {"findings": [{"set": "M", "record": 12, "check": "terminology", "source": "...",
//         "translation": "...", "message": "..."}, ...], "summary": {...}}.
//   html  a table of progress, the most often missed terms, and a table per check run, each
//         sortable by a click on a column's heading; no external file, script or style.
//
// The writers keep nothing of a finding but what they still have to write: text and JSON write
// each finding at once, HTML keeps the rows of each check's table until Finish.
#pragma once

#include <memory>
#include <ostream>

#include "qa/finding.h"

namespace qa {

class ReportWriter : public FindingSink {
public:
    // Writes what follows the findings; the report is complete afterwards.
    virtual void Finish(const QaSummary& summary) = 0;
};

// out must outlive the writer.
std::unique_ptr<ReportWriter> MakeTextReport(std::ostream& out, bool withSummary);
std::unique_ptr<ReportWriter> MakeJsonReport(std::ostream& out);
// checks: those the run made, each of which gets its table.
std::unique_ptr<ReportWriter> MakeHtmlReport(std::ostream& out, const CheckSelection& checks);

// The summary as the text report writes it, each line beginning with "# ".
void WriteTextSummary(std::ostream& out, const QaSummary& summary);

}  // namespace qa
