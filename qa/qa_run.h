// The quality checks as one run over a database: the entry point of `norvexdb qa`.
//
// A run reads a database opened for reading, builds the dictionary's term index once when the
// terminology check is selected, checks the chosen table sets one after another and writes one
// report. Exit status: 0 when nothing was found, 1 when there are findings, 2 when the run
// could not be made (a set or the dictionary that cannot be read, a report that cannot be
// written); the reason then goes to err.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "layout/database.h"
#include "qa/finding.h"

namespace qa {

enum class ReportFormat { text, json, html };

struct QaOptions {
    // Table sets by number (0 M, 1 U, 2 V). Empty: every set; a set that cannot be opened is
    // then skipped with a note, and the run fails only when none can be.
    std::vector<int> sets;
    CheckSelection checks = CheckSelection::All();
    bool bookmarks = false;  // list bookmarked records under the state check
    bool summary = false;    // text report: write the summary after the findings
    ReportFormat format = ReportFormat::text;
    std::string htmlPath;  // the file the HTML report is written to
};

// Runs the checks; the text and JSON reports go to out, the HTML report to its file (and, with
// summary, the text summary to out).
int RunQa(const layout::Database& database, const QaOptions& options, std::ostream& out,
          std::ostream& err);

}  // namespace qa
