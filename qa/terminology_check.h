// The terminology check: each glossary term in a source must be rendered in its translation by
// one of the Russian equivalents the glossary gives (term_index.h says how terms are found and
// equivalents compared). One check serves one pass over a set; it counts how often each term
// occurs and is missed, so that a reviewer can tell a translation's gap from the glossary's.
#pragma once

#include <string_view>
#include <vector>

#include "qa/finding.h"
#include "qa/term_index.h"

namespace qa {

class TerminologyCheck {
public:
    // The index and the stemmer are borrowed for the check's lifetime.
    TerminologyCheck(const TermIndex& index, RussianStemmer& stemmer);

    // Each term of the source the translation misses, with the equivalents that were expected
    // (code page 1251; "what" is the term); nothing when it renders every term, or when it is
    // empty.
    std::vector<Problem> Check(std::string_view source, std::string_view translation);

    // By term: how often it occurred in the sources checked, and how often it was missed.
    const std::vector<uint32_t>& Occurrences() const { return m_occurrences; }
    const std::vector<uint32_t>& Misses() const { return m_misses; }

private:
    const TermIndex& m_index;
    RussianStemmer& m_stemmer;
    std::vector<uint32_t> m_occurrences;
    std::vector<uint32_t> m_misses;
};

// The terms missed at least once, the most often missed first, at most limit of them; the
// counts are by term, as TerminologyCheck keeps them.
std::vector<MissedTerm> MostMissed(const TermIndex& index, const std::vector<uint32_t>& occurrences,
                                   const std::vector<uint32_t>& misses, size_t limit);

}  // namespace qa
