#include "qa/usage_check.h"

#include <algorithm>
#include <cmath>

#include "codepage/cp1251.h"
#include "qa/format_tokens.h"
#include "qa/text_rules.h"

namespace qa {
namespace {

constexpr uint32_t kFewestRecords = 8;
// Sources of more words than this are help texts, which translations say in words of their own.
constexpr size_t kLongestSource = 10;
constexpr double kShare = 0.85;
constexpr uint32_t kCountedRecords = 1000;
constexpr size_t kShortestWord = 3;
constexpr size_t kShortestNegated = 4;  // letters a stem keeps without its negation
// The least share of a rendering's own uses that come with the word: a stem that stands in
// most translations of the word only because it stands in most translations at all ("нельзя"
// in every "cannot be combined") is none.
constexpr double kLeastBond = 0.3;

// Russian function words of three or more letters, in UTF-8.
constexpr std::string_view kRussianFunctionWords[] = {
    "без",   "был",   "была",    "были",    "было",    "быть",    "вам",     "вас",    "ваш",
    "где",   "для",   "его",     "если",    "есть",    "ещё",     "как",     "когда",  "кто",
    "между", "мне",   "может",   "можно",   "над",     "нам",     "нас",     "наш",    "нет",
    "она",   "они",   "оно",     "перед",   "под",     "после",   "при",     "про",    "раз",
    "свой",  "себя",  "так",     "также",   "там",     "тем",     "того",    "только", "тот",
    "тут",   "уже",   "чем",     "через",   "что",     "чтобы",   "эта",     "эти",    "этих",
    "это",   "этого", "этой",    "этом",    "этот",    "или",     "будет",   "все",    "всё",
    "всех",  "весь",  "который", "которые", "которая", "которое", "которых", "ему",    "ней",
    "него",  "них",   "ним",     "сам",     "сама",
};

bool IsRussianFunctionWord(const std::string& folded) {
    static const std::vector<std::string> kWords = [] {
        std::vector<std::string> words;
        for (const std::string_view word : kRussianFunctionWords) {
            words.push_back(cp1251::FromUtf8Literal(word));
        }
        std::sort(words.begin(), words.end());
        return words;
    }();
    return std::binary_search(kWords.begin(), kWords.end(), folded);
}

// An English word without the ending of its plural ("files", "entries", "boxes"), so that both
// forms are one word; derived words ("optional", "colorized") stay words of their own.
std::string Singular(const std::string& word) {
    const auto endsWith = [&](std::string_view ending) { return word.ends_with(ending); };
    if (word.size() > 4 && endsWith("ies")) {
        return word.substr(0, word.size() - 3) + "y";
    }
    if (word.size() > 4 && (endsWith("sses") || endsWith("xes") || endsWith("ches") ||
                            endsWith("shes") || endsWith("zes"))) {
        return word.substr(0, word.size() - 2);
    }
    if (word.size() > 3 && endsWith("s") && !endsWith("ss") && !endsWith("us") && !endsWith("is")) {
        return word.substr(0, word.size() - 1);
    }
    return word;
}

bool IsLatinWord(std::string_view word) {
    return std::all_of(word.begin(), word.end(), IsLatinLetter);
}

bool IsCyrillicWord(std::string_view word) {
    return std::all_of(word.begin(), word.end(),
                       [](char c) { return IsCyrillicLetter(c) || c == '-'; });
}

std::vector<uint32_t> SortedOnce(std::vector<uint32_t> ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    if (!ids.empty() && ids.front() == 0) {
        ids.erase(ids.begin());
    }
    return ids;
}

// A stem without the negation it may begin with ("неожидан", "ожида").
std::string_view WithoutNegation(std::string_view stem) {
    static const std::string kNot = cp1251::FromUtf8Literal("не");
    return stem.size() > kNot.size() + kShortestNegated && stem.starts_with(kNot)
               ? stem.substr(kNot.size())
               : stem;
}

bool Holds(const std::vector<uint32_t>& sorted, uint32_t id) {
    return std::binary_search(sorted.begin(), sorted.end(), id);
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

}  // namespace

uint32_t UsageCheck::Vocabulary::IdOf(const std::string& stemText, std::string_view word) {
    auto found = stems.find(stemText);
    if (found == stems.end()) {
        found = stems.emplace(stemText, static_cast<uint32_t>(stems.size() + 1)).first;
        form.push_back(FoldCase(word));
        stem.push_back(stemText);
    }
    return found->second;
}

UsageCheck::UsageCheck() {
    // Id 0 stands for a word left out.
    for (Vocabulary* vocabulary : {&m_sourceWords, &m_translationStems}) {
        vocabulary->form.emplace_back();
        vocabulary->stem.emplace_back();
    }
}

uint32_t UsageCheck::EnglishId(std::string_view word) {
    const auto known = m_sourceWords.words.find(word);
    if (known != m_sourceWords.words.end()) {
        return known->second;
    }
    uint32_t id = 0;
    const std::string folded = FoldCase(word);
    if (word.size() >= kShortestWord && IsLatinWord(word) && !IsWrittenInCapitals(word) &&
        !IsEnglishFunctionWord(folded)) {
        id = m_sourceWords.IdOf(Singular(folded), word);
    }
    m_sourceWords.words.emplace(word, id);
    return id;
}

uint32_t UsageCheck::RussianId(std::string_view word) {
    const auto known = m_translationStems.words.find(word);
    if (known != m_translationStems.words.end()) {
        return known->second;
    }
    uint32_t id = 0;
    if (word.size() >= kShortestWord && IsCyrillicWord(word) &&
        !IsRussianFunctionWord(FoldCase(word))) {
        id = m_translationStems.IdOf(std::string(m_russian.Stem(word)), word);
    }
    m_translationStems.words.emplace(word, id);
    return id;
}

std::vector<uint32_t> UsageCheck::SourceWords(std::string_view source) {
    // Placeholders and literals ("file://", "--type") are no words of the text.
    std::string masked = MaskFormatTokens(source);
    for (const std::string_view literal : Literals(source)) {
        masked.replace(static_cast<size_t>(literal.data() - source.data()), literal.size(),
                       literal.size(), ' ');
    }
    std::vector<uint32_t> ids;
    for (const std::string_view word : Words(masked)) {
        ids.push_back(EnglishId(word));
    }
    return SortedOnce(std::move(ids));
}

std::vector<uint32_t> UsageCheck::TranslationStems(std::string_view translation) {
    const std::string masked = MaskFormatTokens(translation);
    std::vector<uint32_t> ids;
    for (const std::string_view word : Words(masked)) {
        ids.push_back(RussianId(word));
        // Each part of a compound stands for itself too: "кнопка" in "радио-кнопка".
        for (size_t start = 0, hyphen = word.find('-'); hyphen != std::string_view::npos;
             start = hyphen + 1, hyphen = word.find('-', start)) {
            ids.push_back(RussianId(word.substr(start, hyphen - start)));
            if (word.find('-', hyphen + 1) == std::string_view::npos) {
                ids.push_back(RussianId(word.substr(hyphen + 1)));
            }
        }
    }
    return SortedOnce(std::move(ids));
}

void UsageCheck::Learn(std::string_view source, std::string_view translation) {
    const std::vector<uint32_t> words = SourceWords(source);
    if (words.empty()) {
        return;
    }
    const std::vector<uint32_t> stems = TranslationStems(translation);
    m_records.resize(m_sourceWords.form.size());
    m_counted.resize(m_sourceWords.form.size());
    m_stemUses.resize(m_translationStems.form.size());
    for (const uint32_t stem : stems) {
        ++m_stemUses[stem];
    }
    for (const uint32_t word : words) {
        ++m_records[word];
        if (m_counted[word] < kCountedRecords) {
            ++m_counted[word];
            for (const uint32_t stem : stems) {
                ++m_together[uint64_t{word} << 32 | stem];
            }
        }
    }
}

void UsageCheck::Decide() {
    // The stems that come with each word often enough, the one most bound to the word first.
    struct Candidate {
        uint32_t stem;
        uint32_t together;
        double bond;  // the share of the stem's uses that come with the word
    };
    std::unordered_map<uint32_t, std::vector<Candidate>> candidates;
    for (const auto& [key, together] : m_together) {
        const auto word = static_cast<uint32_t>(key >> 32);
        const auto stem = static_cast<uint32_t>(key);
        if (m_counted[word] >= kFewestRecords && together >= kShare * m_counted[word]) {
            candidates[word].push_back(
                {stem, together, static_cast<double>(together) / m_stemUses[stem]});
        }
    }
    for (auto& [word, list] : candidates) {
        std::sort(list.begin(), list.end(), [](const Candidate& a, const Candidate& b) {
            return a.bond != b.bond ? a.bond > b.bond : a.stem < b.stem;
        });
        if (list.front().bond < kLeastBond) {
            continue;
        }
        Rendering rendering;
        for (const Candidate& candidate : list) {
            rendering.stems.push_back(candidate.stem);
        }
        rendering.percent =
            static_cast<uint32_t>(std::floor(100.0 * list.front().together / m_counted[word]));
        rendering.records = m_records[word];
        m_renderings.emplace(word, std::move(rendering));
    }
    m_together = {};
}

bool UsageCheck::KeepsWord(std::string_view translation, uint32_t word) const {
    const std::string folded = FoldCase(translation);
    return folded.find(m_sourceWords.form[word]) != std::string::npos;
}

bool UsageCheck::Renders(const Rendering& rendering, const std::vector<uint32_t>& stems) const {
    for (const uint32_t expected : rendering.stems) {
        if (Holds(stems, expected)) {
            return true;
        }
        // Stems of one root: "файловый" for "файл", "выравнивать" for "выравнивание",
        // "администрирование" for "административный".
        const std::string_view rendering = WithoutNegation(m_translationStems.stem[expected]);
        if (std::any_of(stems.begin(), stems.end(), [&](uint32_t stem) {
                return AreOfOneRoot(WithoutNegation(m_translationStems.stem[stem]), rendering);
            })) {
            return true;
        }
    }
    return false;
}

std::string UsageCheck::Message(uint32_t word, const Rendering& rendering,
                                const std::vector<uint32_t>& sourceWords,
                                const std::vector<uint32_t>& stems) const {
    std::string message = Quoted(m_sourceWords.form[word]) + " is " +
                          Quoted(m_translationStems.form[rendering.stems.front()]) + " in " +
                          std::to_string(rendering.percent) + "% of " +
                          std::to_string(rendering.records) + " translated records";
    // The translation's words that render none of the record's other source words: when one
    // is left, it is most likely what stands for the word here.
    std::vector<uint32_t> unexplained;
    for (const uint32_t stem : stems) {
        const bool explained = std::any_of(sourceWords.begin(), sourceWords.end(), [&](uint32_t w) {
            const auto other = m_renderings.find(w);
            return other != m_renderings.end() &&
                   std::find(other->second.stems.begin(), other->second.stems.end(), stem) !=
                       other->second.stems.end();
        });
        if (!explained) {
            unexplained.push_back(stem);
        }
    }
    return message + (unexplained.size() == 1
                          ? "; here " + Quoted(m_translationStems.form[unexplained.front()])
                          : "; not here");
}

std::vector<Problem> UsageCheck::Check(std::string_view source, std::string_view translation) {
    if (m_renderings.empty()) {
        return {};
    }
    const std::vector<uint32_t> words = SourceWords(source);
    if (words.size() > kLongestSource) {
        return {};
    }
    std::vector<uint32_t> stems;
    bool stemsRead = false;
    std::vector<uint32_t> missed;
    for (const uint32_t word : words) {
        const auto rendering = m_renderings.find(word);
        if (rendering == m_renderings.end()) {
            continue;
        }
        if (!stemsRead) {
            stems = TranslationStems(translation);
            stemsRead = true;
        }
        if (!Renders(rendering->second, stems) && !KeepsWord(translation, word)) {
            missed.push_back(word);
        }
    }
    // A translation that renders two of its source's words otherwise says the sentence in
    // words of its own, which is the translator's choice; one word otherwise in a translation
    // that follows its source is the finding.
    if (missed.size() != 1) {
        return {};
    }
    const uint32_t word = missed.front();
    return {{m_sourceWords.form[word], Message(word, m_renderings.at(word), words, stems)}};
}

}  // namespace qa
