#include "qa/terminology_check.h"

#include <algorithm>
#include <numeric>

#include "qa/text_rules.h"

namespace qa {
namespace {

constexpr size_t kEquivalentsShown = 6;

std::string Expected(const TermIndex::Term& term) {
    std::string text = "\"" + term.english + "\": expected ";
    text += term.equivalents.size() == 1 ? "" : "one of ";
    const size_t shown = std::min(term.equivalents.size(), kEquivalentsShown);
    std::string list;
    for (size_t i = 0; i < shown; ++i) {
        AppendItem(list, ", ", term.equivalents[i]);
    }
    text += list;
    if (term.equivalents.size() > shown) {
        text += " and " + std::to_string(term.equivalents.size() - shown) + " more";
    }
    return text;
}

}  // namespace

TerminologyCheck::TerminologyCheck(const TermIndex& index, RussianStemmer& stemmer)
    : m_index(index), m_stemmer(stemmer), m_occurrences(index.Size()), m_misses(index.Size()) {}

std::vector<Problem> TerminologyCheck::Check(std::string_view source,
                                             std::string_view translation) {
    if (translation.empty()) {
        return {};
    }
    std::vector<TermIndex::TermId> terms = m_index.FindTerms(source);
    if (terms.empty()) {
        return {};
    }
    std::sort(terms.begin(), terms.end());
    terms.erase(std::unique(terms.begin(), terms.end()), terms.end());
    const std::vector<uint32_t> stems = m_index.StemsOf(translation, m_stemmer);
    std::vector<Problem> problems;
    for (const TermIndex::TermId term : terms) {
        ++m_occurrences[term];
        if (!m_index.IsRendered(term, stems)) {
            ++m_misses[term];
            problems.push_back({m_index.GetTerm(term).english, Expected(m_index.GetTerm(term))});
        }
    }
    return problems;
}

std::vector<MissedTerm> MostMissed(const TermIndex& index, const std::vector<uint32_t>& occurrences,
                                   const std::vector<uint32_t>& misses, size_t limit) {
    std::vector<uint32_t> order(misses.size());
    std::iota(order.begin(), order.end(), 0);
    const auto missed = std::stable_partition(order.begin(), order.end(),
                                              [&](uint32_t term) { return misses[term] > 0; });
    order.erase(missed, order.end());
    const size_t count = std::min(limit, order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<ptrdiff_t>(count), order.end(),
                      [&](uint32_t a, uint32_t b) {
                          return misses[a] != misses[b] ? misses[a] > misses[b] : a < b;
                      });
    std::vector<MissedTerm> result;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t term = order[i];
        result.push_back({index.GetTerm(term).english, misses[term], occurrences[term]});
    }
    return result;
}

}  // namespace qa
