// A glossary's terms, indexed once for the terminology check.
//
// A term is a headword of one or more words (text_rules.h), compared without regard to case.
// Its Russian side is read as a dictionary article (dictionary_article.h), so a glossary's
// "файл; документ" gives two equivalents and a general dictionary's article those it lists.
// Left out are headwords that hold a digit or '_', one-letter words and English function
// words ("the", "of", "cannot"), which no translation renders by a word of their own;
// articles that number two or more senses ("1) выбор 2) опцион"), whose equivalents are no
// term's rendering but a list of meanings; and headwords whose articles give no Russian
// equivalent even through their cross-references. Headwords that repeat merge their
// equivalents.
//
// Each equivalent is kept as the stems of its words of two or more letters (russian_stemmer.h),
// as small numbers: a translation is read once into the set of its stems, and an equivalent
// is found in it when all its stems are there, in any order, so "открыть файл" finds "файл"
// in "Не удаётся открыть файлы". A translation's word stands for every equivalent's stem of its
// root (AreOfOneRoot: "подписи" for "подпись", whose stems the stemmer parts), and each part
// of a compound for itself ("кнопка" in "радио-кнопка", "файл" in "base-файл").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "qa/russian_stemmer.h"
#include "qa/text_map.h"

namespace qa {

struct DictionaryEntry {
    std::string english;   // the headword, code page 1251
    std::string article;   // the Russian article, code page 1251
    bool general = false;  // from a general dictionary, not from a team's glossary
};

class TermIndex {
public:
    using TermId = uint32_t;

    struct Term {
        std::string english;                       // the headword as the dictionary writes it
        std::vector<std::string> equivalents;      // as the article writes them
        std::vector<std::vector<uint32_t>> stems;  // the stems of each equivalent
        bool general = false;                      // as the entry it came from
    };

    // Indexes entries; stemmer stems the equivalents.
    TermIndex(const std::vector<DictionaryEntry>& entries, RussianStemmer& stemmer);

    size_t Size() const { return m_terms.size(); }
    const Term& GetTerm(TermId id) const { return m_terms[id]; }

    // The terms in a source, left to right, the longest term first where terms overlap
    // ("file manager" before "file"); each occurrence once. Placeholders are not read, nor
    // words in capitals alone ("FILE" in a usage text, "RFC").
    std::vector<TermId> FindTerms(std::string_view source) const;

    // The stems of a translation that some equivalent holds, sorted, each once; stemmer is
    // the caller's, as the stems it keeps are.
    std::vector<uint32_t> StemsOf(std::string_view translation, RussianStemmer& stemmer) const;

    // Whether one of the term's equivalents has all its stems among stems (sorted).
    bool IsRendered(TermId id, const std::vector<uint32_t>& stems) const;

private:
    // What a key of folded words, joined by single spaces, stands for.
    struct Key {
        static constexpr TermId kNone = UINT32_MAX;
        TermId term = kNone;
        uint32_t longest = 1;  // words of the longest term that begins with this one word
    };

    void AddTerms(const std::vector<DictionaryEntry>& entries, RussianStemmer& stemmer);
    std::vector<uint32_t> StemIdsOf(std::string_view phrase, RussianStemmer& stemmer);
    void AddStemsOf(std::string_view word, RussianStemmer& stemmer,
                    std::vector<uint32_t>& stems) const;

    static constexpr size_t kRootPrefix = 4;

    std::vector<Term> m_terms;
    TextMap<Key> m_keys;
    TextMap<uint32_t> m_stemIds;             // stem -> its number, from 1
    std::vector<std::string> m_stemTexts;    // by number less 1
    TextMap<std::vector<uint32_t>> m_roots;  // the first kRootPrefix letters -> stems
};

}  // namespace qa
