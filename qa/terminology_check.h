// The terminology check: each dictionary term in a source must be rendered in its
// translation by one of the Russian equivalents the dictionary gives (term_index.h says how
// terms are found and equivalents compared). It counts, over its lifetime, how often each
// term occurs and is missed, so that a reviewer can tell a translation's gap from the
// dictionary's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "qa/finding.h"
#include "qa/term_index.h"

namespace qa {

class TerminologyCheck {
public:
    // The index is borrowed for the check's lifetime.
    explicit TerminologyCheck(TermIndex& index);

    // What the translation misses, for a person (code page 1251): each missed term with the
    // equivalents that were expected; empty when it renders every term, or when it is empty.
    std::string Check(std::string_view source, std::string_view translation);

    // The terms missed at least once, the most often missed first, at most limit of them.
    std::vector<MissedTerm> MostMissed(size_t limit) const;

private:
    TermIndex& m_index;
    std::vector<uint32_t> m_occurrences;  // by term
    std::vector<uint32_t> m_misses;       // by term
};

}  // namespace qa
