// Runs the selected checks over one table set, record by record, and counts its progress.
#pragma once

#include "qa/database_reader.h"
#include "qa/finding.h"
#include "qa/terminology_check.h"

namespace qa {

struct CheckOptions {
    CheckSelection checks = CheckSelection::All();
    bool bookmarks = false;  // list bookmarked records under the state check
};

// Checks every Link record of the set read by reader, named set ('M', 'U' or 'V'), giving
// each finding to sink in record order. terminology may be null: the terminology check is
// then not run. The twins check is not run on a Link table without "INDEX FROM".
SetSummary CheckTableSet(SetReader& reader, char set, const CheckOptions& options,
                         TerminologyCheck* terminology, FindingSink& sink);

}  // namespace qa
