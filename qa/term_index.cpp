#include "qa/term_index.h"

#include <algorithm>
#include <array>

#include "qa/dictionary_article.h"
#include "qa/format_tokens.h"
#include "qa/text_rules.h"

namespace qa {
namespace {

// English function words: articles, pronouns, prepositions, conjunctions, auxiliary and
// modal verbs and the commonest adverbs. A translation renders them by grammar or leaves them
// out, so they are not terms.
constexpr std::string_view kFunctionWords[] = {
    "a",        "about",   "above",   "after",    "again",   "against", "all",       "also",
    "am",       "an",      "and",     "any",      "are",     "aren't",  "as",        "at",
    "be",       "because", "been",    "before",   "being",   "below",   "between",   "both",
    "but",      "by",      "can",     "can't",    "cannot",  "could",   "couldn't",  "did",
    "didn't",   "do",      "does",    "doesn't",  "doing",   "don't",   "down",      "during",
    "each",     "either",  "else",    "every",    "few",     "for",     "from",      "further",
    "had",      "has",     "hasn't",  "have",     "haven't", "having",  "he",        "her",
    "here",     "hers",    "him",     "his",      "how",     "i",       "if",        "in",
    "into",     "is",      "isn't",   "it",       "it's",    "its",     "itself",    "just",
    "may",      "me",      "might",   "more",     "most",    "must",    "my",        "neither",
    "no",       "nor",     "not",     "now",      "of",      "off",     "on",        "once",
    "only",     "or",      "other",   "ought",    "our",     "ours",    "out",       "over",
    "own",      "per",     "same",    "shall",    "she",     "should",  "shouldn't", "so",
    "some",     "such",    "than",    "that",     "the",     "their",   "theirs",    "them",
    "then",     "there",   "these",   "they",     "this",    "those",   "through",   "to",
    "too",      "under",   "until",   "up",       "upon",    "us",      "very",      "via",
    "was",      "wasn't",  "we",      "were",     "weren't", "what",    "when",      "where",
    "whether",  "which",   "while",   "who",      "whom",    "whose",   "why",       "will",
    "with",     "won't",   "would",   "wouldn't", "yet",     "you",     "your",      "yours",
    "whatever", "within",  "without", "yes"};

bool IsFunctionWord(std::string_view word) {
    return std::find(std::begin(kFunctionWords), std::end(kFunctionWords), word) !=
           std::end(kFunctionWords);
}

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
    return lone && (key.size() < 2 || IsFunctionWord(key)) ? std::string() : key;
}

std::string ReferenceKey(std::string_view headword) {
    const std::string folded = FoldCase(headword);
    std::string key;
    for (const std::string_view word : Words(folded)) {
        AppendItem(key, " ", word);
    }
    return key;
}

// Whether a word of two or more letters is written in capitals alone: an argument's name in a
// usage text ("FILE") or an abbreviation, not a term.
bool IsCapitalized(std::string_view word) {
    return word.size() >= 2 && std::any_of(word.begin(), word.end(), IsLetter) &&
           std::none_of(word.begin(), word.end(),
                        [](char c) { return IsLetter(c) && FoldCase(c) == c; });
}

}  // namespace

TermIndex::TermIndex(const std::vector<DictionaryEntry>& entries, RussianStemmer& stemmer)
    : m_stemmer(stemmer) {
    AddTerms(entries);
}

void TermIndex::AddTerms(const std::vector<DictionaryEntry>& entries) {
    // Every headword's article first, so that cross-references reach headwords that are
    // not terms themselves ("= because").
    TextMap<ArticleEquivalents> articles;
    for (const DictionaryEntry& entry : entries) {
        ArticleEquivalents parsed = ParseArticle(entry.article);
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
        Term term{entry.english, {}, {}};
        for (const std::string& equivalent : article->equivalents) {
            std::vector<uint32_t> stems = StemIdsOf(equivalent);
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

std::vector<uint32_t> TermIndex::StemIdsOf(std::string_view phrase) {
    std::vector<uint32_t> ids;
    for (const std::string_view word : Words(phrase)) {
        if (word.size() < 2) {
            continue;
        }
        const std::string_view stem = m_stemmer.Stem(word);
        auto found = m_stemIds.find(stem);
        if (found == m_stemIds.end()) {
            found = m_stemIds.emplace(stem, static_cast<uint32_t>(m_stemIds.size() + 1)).first;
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
        if (IsCapitalized(word)) {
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

std::vector<uint32_t> TermIndex::StemsOf(std::string_view translation) {
    std::vector<uint32_t> stems;
    for (const std::string_view word : Words(translation)) {
        auto known = m_translationWords.find(word);
        if (known == m_translationWords.end()) {
            uint32_t id = 0;
            if (word.size() >= 2) {
                const auto stem = m_stemIds.find(m_stemmer.Stem(word));
                id = stem != m_stemIds.end() ? stem->second : 0;
            }
            known = m_translationWords.emplace(word, id).first;
        }
        if (known->second != 0) {
            stems.push_back(known->second);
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
