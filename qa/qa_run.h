// The quality checks as one run over a database: the library behind `norvexdb qa`.
//
// A run works on a database opened for reading: it reads what the chosen checks need (the
// glossaries and the spelling dictionary once), checks each chosen table set on a thread of its
// own and returns the findings and the summary; it prints and writes nothing. Whoever runs it
// writes the reports (report_writers.h) and picks an exit status.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "layout/database.h"

#include "qa/finding.h"

namespace qa {

// The word --glossary takes for the database's own dictionary.
inline constexpr const char* kDictionaryGlossary = "dictionary";

struct QaOptions {
    // Table sets by number (0 M, 1 U, 2 V). Empty: every set; a set that cannot be opened is
    // then skipped with a note, and the run fails only when none can be.
    std::vector<int> sets;
    CheckSelection checks = CheckSelection::All();
    // Whether the checks were named. A check that cannot be made (terminology without a
    // glossary, spelling without the dictionary) then fails the run; otherwise it is left out
    // with a note.
    bool checksNamed = false;
    bool bookmarks = false;  // list bookmarked records under the state check
    // The glossaries of the terminology check: TBX, CSV or TSV files, or kDictionaryGlossary
    // for the clear articles of the database's dictionary (glossary.h).
    std::vector<std::string> glossaries;
    std::vector<std::string> wordLists;  // words the spelling check accepts (spelling_check.h)
    // An earlier run's JSON report: findings it holds are left out (known_findings.h).
    std::string baseline;
    // Findings a reviewer judged false: a report, or keys one per line (known_findings.h).
    std::vector<std::string> ignore;
};

struct QaResult {
    // The findings reported, set by set, record by record, and for one record in the order of
    // Check; without those of the baseline and those ignored.
    std::vector<Finding> findings;
    QaSummary summary;
};

// Told, now and then, the share of the run done, from 0 to 1; called on the caller's thread.
using QaProgress = std::function<void(double)>;

// Runs the checks. Nothing, with the reason for a person (UTF-8) in error, when the run cannot
// be made: a set named in options that cannot be read, no set at all, a glossary, word list,
// baseline or ignore file that cannot be read, a named check that cannot be made.
// Each set is checked whole as it stood between two changes of a writer beside the run
// (layout::Database::ReadSet).
std::optional<QaResult> RunQa(const layout::Database& database, const QaOptions& options,
                              std::string& error, const QaProgress& progress = {});

}  // namespace qa
