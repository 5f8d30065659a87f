// Findings a run leaves out of its report: those an earlier run's report holds (a baseline,
// for a reviewer's daily pass or a CI job, which then hears of new findings alone) and those a
// reviewer has judged false. Both are sets of finding keys (finding.h), read from
//   - a JSON report of `norvexdb qa --json`: the "key" of each finding;
//   - a text report: the key is the seventh field of each line;
//   - a list of keys, one per line.
// In a text file, empty lines and lines beginning with '#' are skipped, so a reviewer may keep
// a reason above each key.
#pragma once

#include <string>
#include <unordered_set>

#include "qa/finding.h"

namespace qa {

class KnownFindings {
public:
    // Adds the keys of a file; false, with the reason for a person in error, when it cannot be
    // read or is a JSON document that is no report.
    bool Read(const std::string& path, std::string& error);

    bool Holds(const Finding& finding) const;
    bool Empty() const { return m_keys.empty(); }

private:
    std::unordered_set<std::string> m_keys;
};

}  // namespace qa
