// Russian stems, by Snowball's Russian stemmer, for words in code page 1251.
//
// A word is folded to lower case and ё to е before it is stemmed, so "Файлы", "файлы" and
// "ФАЙЛЫ" give one stem. The stemmer keeps the fleeting vowel of "столбец" that "столбца"
// drops; the stems drop it too (-ец, -ек, -ок after a consonant), so both give "столбц". A
// verb's two aspects share one stem: the stems drop the imperfective suffix (-ыва-, -ива-,
// -ова-, -ева-, -ва- after a vowel) and a verb stem's final а or я ("создавать" and "создать"
// give "созд"). Stems are kept, by the folded word, for the stemmer's lifetime: a translation's
// words repeat, and a stem costs far more than a look-up.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "qa/text_map.h"

struct sb_stemmer;

namespace qa {

class RussianStemmer {
public:
    // Throws std::runtime_error when the stemmer library has no Russian stemmer.
    RussianStemmer();
    ~RussianStemmer();
    RussianStemmer(const RussianStemmer&) = delete;
    RussianStemmer& operator=(const RussianStemmer&) = delete;

    // The stem of a word (code page 1251), in code page 1251. The view stays valid for the
    // stemmer's lifetime.
    std::string_view Stem(std::string_view word);

private:
    std::string Compute(const std::string& folded);

    std::unique_ptr<sb_stemmer, void (*)(sb_stemmer*)> m_stemmer;
    TextMap<std::string> m_stems;
    std::string m_folded;
};

// Whether two stems are of one root, which the stemmer's rules may part ("подпис" of "подписи",
// "подп" of "подпись"; "ячейк", "ячеек"): they begin alike for five letters, or the shorter, of
// four letters at least, begins the other.
bool AreOfOneRoot(std::string_view a, std::string_view b);

}  // namespace qa
