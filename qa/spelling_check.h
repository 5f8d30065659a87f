// The spelling check: words of a translation that the Russian Hunspell dictionary does not know.
//
// Left alone are words inside placeholders, words of one letter, words that hold a Latin letter,
// a digit or '_', words without a vowel (a format's "чч:мм"), words written in capitals alone
// (abbreviations: "ОС", "БД"), names (a capital after the start of a sentence: "Левин"), words
// that stand in the source too (a name or a command kept as it is), the words of the project's
// word lists, and the team's own vocabulary: words whose Russian stem (russian_stemmer.h)
// stands twice or more in the set's translations ("коммит", "коммита"), since a slip of the
// pen is rare and jargon the dictionary lacks is not.
//
// A word list is a UTF-8 text file of one word per line; empty lines and lines beginning with
// '#' are skipped. A word is accepted as Hunspell accepts a dictionary word: "файлик" also in
// "Файлик", but not in its other forms.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "qa/finding.h"
#include "qa/russian_stemmer.h"
#include "qa/text_map.h"

class Hunspell;

namespace qa {

// The dictionary with the word lists, shared by the threads of a run.
class Speller {
public:
    // What is missing for a check, for a person: "a Russian Hunspell dictionary (...)"; empty
    // when ru_RU.aff and ru_RU.dic are in one of Hunspell's folders (Debian's package
    // hunspell-ru).
    static std::string MissingDictionary();
    // Opens the dictionary and adds the words of each list. Null, with the reason for a person
    // in error, when the dictionary or a list cannot be read.
    static std::unique_ptr<Speller> Open(const std::vector<std::string>& wordLists,
                                         std::string& error);
    ~Speller();
    Speller(const Speller&) = delete;
    Speller& operator=(const Speller&) = delete;

    // Whether the dictionary or a list knows a word (code page 1251). Safe on any thread.
    bool Knows(std::string_view word) const;

private:
    explicit Speller(std::unique_ptr<Hunspell> hunspell);

    std::unique_ptr<Hunspell> m_hunspell;
    mutable std::mutex m_mutex;  // Hunspell keeps state of its own while it checks a word
};

// The check of one pass over a set: Learn is given every translation of the set, Decide
// finds the team's vocabulary, Check judges a record. It keeps the verdict on each word it has
// asked the speller about.
class SpellingCheck {
public:
    explicit SpellingCheck(const Speller& speller) : m_speller(speller) {}

    void Learn(std::string_view translation);
    void Decide();
    // Each unknown word once, "what" being the word as written.
    std::vector<Problem> Check(std::string_view source, std::string_view translation);

private:
    bool Knows(std::string_view word);

    const Speller& m_speller;
    RussianStemmer m_stemmer;
    TextMap<uint32_t> m_wordUses;  // by the word as written, while learning
    TextMap<uint32_t> m_stemUses;  // by stem, once decided
    TextMap<bool> m_known;
};

}  // namespace qa
