// The usage check: terms the team translates one way, learnt from the set itself, and the
// records that render them otherwise ("file" is "файл" in 97% of 250 translated records; here
// "документ").
//
// Learn is given the records the team has translated: those ticked translated or checked,
// each with its own translation (a twin showing another record's text repeats it). A source
// word is an English word of three or more letters that is no function word and not written
// in capitals alone, outside placeholders; a plural is its singular's word ("files", "file"),
// while derived words are words of their own ("optional", "option"). A translation's words are
// taken by their Russian stems (russian_stemmer.h), leaving out words shorter than three letters
// and Russian function words ("для", "что", "это").
//
// Decide finds, for each source word of at least 8 learnt records, the stems that stand in at
// least 85% of the translations of those records: the word's renderings. (Only the first 1000
// records of a word are counted for this, which is plenty for a share.) The one named is the
// rendering most bound to the word: the most of whose own uses come with it. A word has no
// renderings when that is less than 30% (a stem that comes with the word only because it comes
// with nearly everything, "нельзя" with "combined" in "cannot be combined").
//
// Check then reports the source word of a record whose translation holds none of the word's
// renderings, nor a word of their root (stems that begin alike for five letters, or of which
// the shorter, of four letters at least, begins the other, a negation "не" left out: "файловый"
// for "файл", "выравнивать" for "выравнивание", "ожидалось" for "неожиданный"; each part of a
// compound: "радио-кнопка"), nor the word itself as it is (code), when it is the only word of the
// source with renderings that the translation misses: a translation that misses two says the
// sentence in words of its own. So does a help text: only sources of at most ten words are
// judged. Placeholders and literals (URLs, paths, options) are not read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "qa/finding.h"
#include "qa/russian_stemmer.h"
#include "qa/text_map.h"

namespace qa {

class UsageCheck {
public:
    UsageCheck();
    UsageCheck(const UsageCheck&) = delete;
    UsageCheck& operator=(const UsageCheck&) = delete;

    void Learn(std::string_view source, std::string_view translation);
    void Decide();
    // "what" is the source word as the reports name it.
    std::vector<Problem> Check(std::string_view source, std::string_view translation);

private:
    // Ids of words and stems: 0 for a word that is left out.
    struct Vocabulary {
        TextMap<uint32_t> words;        // a word as written -> its stem's id
        TextMap<uint32_t> stems;        // stem -> id, from 1
        std::vector<std::string> form;  // by id: the first word seen of the stem, folded
        std::vector<std::string> stem;  // by id

        uint32_t IdOf(const std::string& stemText, std::string_view word);
    };

    struct Rendering {
        std::vector<uint32_t> stems;  // the stems that render the word, the one named first
        uint32_t percent = 0;         // of the learnt records that hold the one named
        uint32_t records = 0;         // learnt records of the word
    };

    std::vector<uint32_t> SourceWords(std::string_view source);
    std::vector<uint32_t> TranslationStems(std::string_view translation);
    uint32_t EnglishId(std::string_view word);
    uint32_t RussianId(std::string_view word);
    bool Renders(const Rendering& rendering, const std::vector<uint32_t>& stems) const;
    // Whether the translation keeps the source word as it is (a name, code).
    bool KeepsWord(std::string_view translation, uint32_t word) const;
    std::string Message(uint32_t word, const Rendering& rendering,
                        const std::vector<uint32_t>& sourceWords,
                        const std::vector<uint32_t>& stems) const;

    RussianStemmer m_russian;
    Vocabulary m_sourceWords;
    Vocabulary m_translationStems;
    std::vector<uint32_t> m_records;   // by source word: learnt records that hold it
    std::vector<uint32_t> m_counted;   // by source word: those counted with their stems
    std::vector<uint32_t> m_stemUses;  // by stem: learnt translations that hold it
    std::unordered_map<uint64_t, uint32_t> m_together;     // word << 32 | stem -> records
    std::unordered_map<uint32_t, Rendering> m_renderings;  // by source word
};

}  // namespace qa
