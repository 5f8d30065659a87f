#include "qa/term_index.h"

#include <algorithm>
#include <array>

#include "qa/dictionary_article.h"
#include "qa/format_tokens.h"
#include "qa/text_rules.h"

namespace qa {
namespace {

// The folded words of a headword joined by single spaces, or empty when it cannot be a term.
std::string TermKey(std::string_view headword, size_t& wordCount) {
    const std::string folded = FoldCase(headword);
    const std::vector<std::string_view> words = Words(folded);
    std::string key;
    for (const std::string_view word : words) {
        if (!IsLetterWord(word)) {
            return {};
        }
        AppendItem(key, " ", word);
    }
    wordCount = words.size();
    const bool lone = words.size() == 1;
    return lone && (key.size() < 2 || IsEnglishFunctionWord(key)) ? std::string() : key;
}

std::string ReferenceKey(std::string_view headword) {
    const std::string folded = FoldCase(headword);
    std::string key;
    for (const std::string_view word : Words(folded)) {
        AppendItem(key, " ", word);
    }
    return key;
}

// The word with its hyphens and underscores made spaces.
std::string ReplaceJoiners(std::string_view word) {
    std::string parts(word);
    std::replace_if(
        parts.begin(), parts.end(), [](char c) { return c == '-' || c == '_'; }, ' ');
    return parts;
}

}  // namespace

TermIndex::TermIndex(const std::vector<DictionaryEntry>& entries, RussianStemmer& stemmer) {
    AddTerms(entries, stemmer);
}

void TermIndex::AddTerms(const std::vector<DictionaryEntry>& entries, RussianStemmer& stemmer) {
    // Every headword's article first, so that cross-references reach headwords that are
    // not terms themselves ("= because").
    TextMap<ArticleEquivalents> articles;
    for (const DictionaryEntry& entry : entries) {
        ArticleEquivalents parsed = ParseArticle(entry.article);
        if (parsed.severalSenses) {
            continue;
        }
        ArticleEquivalents& merged = articles[ReferenceKey(entry.english)];
        for (std::string& equivalent : parsed.equivalents) {
            if (std::find(merged.equivalents.begin(), merged.equivalents.end(), equivalent) ==
                merged.equivalents.end()) {
                merged.equivalents.push_back(std::move(equivalent));
            }
        }
        merged.references.insert(merged.references.end(), parsed.references.begin(),
                                 parsed.references.end());
    }
    constexpr int kReferenceDepth = 3;
    for (const DictionaryEntry& entry : entries) {
        size_t wordCount = 0;
        const std::string key = TermKey(entry.english, wordCount);
        if (key.empty() || (m_keys.count(key) != 0 && m_keys[key].term != Key::kNone)) {
            continue;
        }
        const ArticleEquivalents* article = &articles[ReferenceKey(entry.english)];
        for (int depth = 0; depth < kReferenceDepth && article->equivalents.empty() &&
                            !article->references.empty();
             ++depth) {
            const auto referenced = articles.find(ReferenceKey(article->references.front()));
            if (referenced == articles.end()) {
                break;
            }
            article = &referenced->second;
        }
        Term term{entry.english, {}, {}, entry.general};
        for (const std::string& equivalent : article->equivalents) {
            std::vector<uint32_t> stems = StemIdsOf(equivalent, stemmer);
            if (!stems.empty()) {
                term.equivalents.push_back(equivalent);
                term.stems.push_back(std::move(stems));
            }
        }
        if (term.stems.empty()) {
            continue;
        }
        m_keys[key].term = static_cast<TermId>(m_terms.size());
        m_terms.push_back(std::move(term));
        Key& first = m_keys[key.substr(0, key.find(' '))];
        first.longest = std::max(first.longest, static_cast<uint32_t>(wordCount));
    }
}

std::vector<uint32_t> TermIndex::StemIdsOf(std::string_view phrase, RussianStemmer& stemmer) {
    std::vector<uint32_t> ids;
    for (const std::string_view word : Words(phrase)) {
        if (word.size() < 2) {
            continue;
        }
        const std::string_view stem = stemmer.Stem(word);
        auto found = m_stemIds.find(stem);
        if (found == m_stemIds.end()) {
            const auto id = static_cast<uint32_t>(m_stemIds.size() + 1);
            found = m_stemIds.emplace(stem, id).first;
            m_stemTexts.emplace_back(stem);
            if (stem.size() >= kRootPrefix) {
                m_roots[std::string(stem.substr(0, kRootPrefix))].push_back(id);
            }
        }
        ids.push_back(found->second);
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

std::vector<TermIndex::TermId> TermIndex::FindTerms(std::string_view source) const {
    std::string masked = MaskFormatTokens(source);
    for (const std::string_view word : Words(masked)) {
        if (IsWrittenInCapitals(word)) {
            std::fill_n(masked.begin() + (word.data() - masked.data()), word.size(), ' ');
        }
    }
    const std::string folded = FoldCase(masked);
    const std::vector<std::string_view> words = Words(folded);
    std::vector<TermId> found;
    std::string key;
    for (size_t i = 0; i < words.size();) {
        const auto first = m_keys.find(words[i]);
        if (first == m_keys.end()) {
            ++i;
            continue;
        }
        TermId term = first->second.term;
        size_t length = 1;
        const size_t longest = std::min<size_t>(first->second.longest, words.size() - i);
        for (size_t n = longest; n >= 2; --n) {
            key.assign(words[i]);
            for (size_t k = 1; k < n; ++k) {
                AppendItem(key, " ", words[i + k]);
            }
            const auto match = m_keys.find(std::string_view(key));
            if (match != m_keys.end() && match->second.term != Key::kNone) {
                term = match->second.term;
                length = n;
                break;
            }
        }
        if (term != Key::kNone) {
            found.push_back(term);
        }
        i += length;
    }
    return found;
}

void TermIndex::AddStemsOf(std::string_view word, RussianStemmer& stemmer,
                           std::vector<uint32_t>& stems) const {
    if (word.size() < 2) {
        return;
    }
    const std::string_view stem = stemmer.Stem(word);
    const auto exact = m_stemIds.find(stem);
    if (exact != m_stemIds.end()) {
        stems.push_back(exact->second);
    }
    if (stem.size() >= kRootPrefix) {
        const auto roots = m_roots.find(stem.substr(0, kRootPrefix));
        if (roots != m_roots.end()) {
            for (const uint32_t id : roots->second) {
                if (AreOfOneRoot(stem, m_stemTexts[id - 1])) {
                    stems.push_back(id);
                }
            }
        }
    }
}

std::vector<uint32_t> TermIndex::StemsOf(std::string_view translation,
                                         RussianStemmer& stemmer) const {
    std::vector<uint32_t> stems;
    for (const std::string_view word : Words(translation)) {
        AddStemsOf(word, stemmer, stems);
        // Each part of a compound stands for itself too: "кнопка" in "радио-кнопка".
        if (word.find_first_of("-_") != std::string_view::npos) {
            const std::string parts = ReplaceJoiners(word);
            for (const std::string_view part : Words(parts)) {
                AddStemsOf(part, stemmer, stems);
            }
        }
    }
    std::sort(stems.begin(), stems.end());
    stems.erase(std::unique(stems.begin(), stems.end()), stems.end());
    return stems;
}

bool TermIndex::IsRendered(TermId id, const std::vector<uint32_t>& stems) const {
    for (const std::vector<uint32_t>& equivalent : m_terms[id].stems) {
        if (std::all_of(equivalent.begin(), equivalent.end(), [&](uint32_t stem) {
                return std::binary_search(stems.begin(), stems.end(), stem);
            })) {
            return true;
        }
    }
    return false;
}

}  // namespace qa
