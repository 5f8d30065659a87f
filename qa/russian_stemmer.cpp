#include "qa/russian_stemmer.h"

#include <libstemmer.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "codepage/case_fold.h"
#include "codepage/cp1251.h"
#include "qa/text_rules.h"

namespace qa {
namespace {

bool IsVowel(char c) {
    static const std::string kVowels = cp1251::FromUtf8Literal("аеёиоуыэюя");
    return kVowels.find(c) != std::string::npos;
}

constexpr char kYe = '\xE5';   // е
constexpr char kO = '\xEE';    // о
constexpr char kTse = '\xF6';  // ц
constexpr char kKa = '\xEA';   // к
constexpr size_t kShortestFleeting = 5;

// The stem without the fleeting vowel of -ец, -ек and -ок, which the inflected forms drop
// ("столбец", "столбца"; "отрезок", "отрезка"), so that all forms share one stem.
std::string WithoutFleetingVowel(std::string stem) {
    const size_t n = stem.size();
    if (n >= kShortestFleeting && (stem[n - 1] == kTse || stem[n - 1] == kKa) &&
        (stem[n - 2] == kYe || stem[n - 2] == kO) && !IsVowel(stem[n - 3])) {
        stem.erase(n - 2, 1);
    }
    return stem;
}

// The fewest letters the aspect rule leaves of a stem, so that a short one is not cut down to
// another word's ("давать" gives "дав", never "да").
constexpr size_t kShortestVerbStem = 3;

// Whether stem ends with ending and keeps a stem of its own without it.
bool HasEnding(const std::string& stem, const std::string& ending) {
    return stem.size() >= ending.size() + kShortestVerbStem && stem.ends_with(ending);
}

// The stem without what tells a verb's two aspects apart, so that both share one stem:
// the imperfective suffix -ыва-, -ива-, -ова-, -ева-, or -ва- after a vowel, then the final а
// or я that the stemmer leaves only on verb stems ("показывать", "показать" give "показ";
// "создавать", "создать" give "созд"; "получать", "получить" give "получ").
std::string WithoutAspect(std::string stem) {
    static const std::string kLongSuffixes[] = {
        cp1251::FromUtf8Literal("ыва"), cp1251::FromUtf8Literal("ива"),
        cp1251::FromUtf8Literal("ова"), cp1251::FromUtf8Literal("ева")};
    static const std::string kVa = cp1251::FromUtf8Literal("ва");
    static const std::string kA = cp1251::FromUtf8Literal("а");
    static const std::string kYa = cp1251::FromUtf8Literal("я");
    const auto longSuffix = std::find_if(std::begin(kLongSuffixes), std::end(kLongSuffixes),
                                         [&](const std::string& s) { return HasEnding(stem, s); });
    if (longSuffix != std::end(kLongSuffixes)) {
        stem.resize(stem.size() - longSuffix->size());
    } else if (HasEnding(stem, kVa) && IsVowel(stem[stem.size() - kVa.size() - 1])) {
        stem.resize(stem.size() - kVa.size());
    }
    if (HasEnding(stem, kA) || HasEnding(stem, kYa)) {
        stem.pop_back();
    }
    return stem;
}

constexpr size_t kShortestRoot = 4;
constexpr size_t kCommonRoot = 5;

}  // namespace

bool AreOfOneRoot(std::string_view a, std::string_view b) {
    const size_t shorter = std::min(a.size(), b.size());
    const size_t common = static_cast<size_t>(
        std::mismatch(a.begin(), a.begin() + static_cast<ptrdiff_t>(shorter), b.begin()).first -
        a.begin());
    return shorter >= kShortestRoot && common >= std::min(shorter, kCommonRoot);
}

RussianStemmer::RussianStemmer()
    : m_stemmer(sb_stemmer_new("russian", "UTF_8"), sb_stemmer_delete) {
    if (!m_stemmer) {
        throw std::runtime_error("the stemmer library has no Russian stemmer");
    }
}

RussianStemmer::~RussianStemmer() = default;

std::string_view RussianStemmer::Stem(std::string_view word) {
    cp1251::FoldForSearchInto(word, m_folded);
    auto found = m_stems.find(std::string_view(m_folded));
    if (found == m_stems.end()) {
        found = m_stems.emplace(m_folded, Compute(m_folded)).first;
    }
    return found->second;
}

std::string RussianStemmer::Compute(const std::string& folded) {
    const std::string utf8 = cp1251::ToUtf8(folded);
    const sb_symbol* stem =
        sb_stemmer_stem(m_stemmer.get(), reinterpret_cast<const sb_symbol*>(utf8.data()),
                        static_cast<int>(utf8.size()));
    if (stem == nullptr) {  // out of memory inside the stemmer: the word stands for itself
        return folded;
    }
    const std::string_view stemmed(reinterpret_cast<const char*>(stem),
                                   static_cast<size_t>(sb_stemmer_length(m_stemmer.get())));
    return WithoutAspect(WithoutFleetingVowel(cp1251::FromUtf8(stemmed).value_or(folded)));
}

}  // namespace qa
