// The checks of one table set: a function from the opened set to its findings, which reads the
// set and changes nothing else, so that it may be run again on the same set.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "qa/database_reader.h"
#include "qa/finding.h"
#include "qa/spelling_check.h"
#include "qa/term_index.h"

namespace qa {

// What the checks of every set share, built once for a run and only read by the sets' passes.
struct SharedChecks {
    CheckSelection checks = CheckSelection::All();
    bool bookmarks = false;               // list bookmarked records under the state check
    const TermIndex* glossary = nullptr;  // null: the terminology check is not run
    const Speller* speller = nullptr;     // null: the spelling check is not run
};

struct SetResult {
    SetSummary summary;
    std::vector<Finding> findings;  // record by record, for one record in the order of Check
    // By glossary term: how often it stood in a source whose translation is not empty, and how
    // often the translation missed it.
    std::vector<uint32_t> termOccurrences;
    std::vector<uint32_t> termMisses;
};

// Checks every Link record of the set read by reader, named set ('M', 'U' or 'V'). The set is
// read record by record twice (and the records of groups once more); readsDone, when given, is
// raised by the records read in those two passes, so that another thread can show progress.
// The twins check is not run on a Link table without "INDEX FROM".
SetResult CheckTableSet(const SetReader& reader, char set, const SharedChecks& shared,
                        std::atomic<uint64_t>* readsDone = nullptr);

// How many reads CheckTableSet counts for a set of records.
inline uint64_t ReadsOfSet(uint32_t records) {
    return uint64_t{records} * 2;
}

}  // namespace qa
