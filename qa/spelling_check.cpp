#include "qa/spelling_check.h"

#include <sys/stat.h>
#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <fstream>

#include "codepage/cp1251.h"
#include "qa/format_tokens.h"
#include "qa/text_rules.h"

namespace qa {
namespace {

constexpr const char* kDictionaryFolders[] = {"/usr/share/hunspell", "/usr/share/myspell/dicts",
                                              "/usr/share/myspell"};
constexpr const char* kDictionaryName = "ru_RU";

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The folder that holds the Russian dictionary, or empty.
std::string DictionaryFolder() {
    for (const char* folder : kDictionaryFolders) {
        const std::string base = std::string(folder) + "/" + kDictionaryName;
        if (IsFile(base + ".aff") && IsFile(base + ".dic")) {
            return folder;
        }
    }
    return {};
}

// The words of a list file; false when it cannot be read.
bool ReadWordList(const std::string& path, std::vector<std::string>& words) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    for (std::string line; std::getline(in, line);) {
        const size_t start = line.find_first_not_of(" \t\r");
        const size_t end = line.find_last_not_of(" \t\r");
        if (start != std::string::npos && line[start] != '#') {
            words.push_back(line.substr(start, end - start + 1));
        }
    }
    return !in.bad();
}

constexpr uint32_t kVocabularyUses = 2;

bool IsRussianVowel(char c) {
    static const std::string kVowels = cp1251::FromUtf8Literal("аеёиоуыэюяАЕЁИОУЫЭЮЯ");
    return kVowels.find(c) != std::string::npos;
}

// Whether a word is checked at all: Cyrillic, of two or more letters, with a vowel (not a
// format's letters such as "чч:мм"), and neither an abbreviation nor a name (a capital after
// the start of its sentence).
bool IsCheckedWord(std::string_view text, std::string_view word) {
    if (word.size() < 2 || IsWrittenInCapitals(word) ||
        !std::all_of(word.begin(), word.end(),
                     [](char c) { return IsCyrillicLetter(c) || c == '-' || c == '\''; }) ||
        std::none_of(word.begin(), word.end(), IsRussianVowel)) {
        return false;
    }
    if (FoldCase(word.front()) == word.front()) {
        return true;
    }
    std::string_view before = text.substr(0, static_cast<size_t>(word.data() - text.data()));
    before.remove_suffix(TrailingSpace(before).size());
    return before.empty() ||
           std::string_view(".!?\n").find(before.back()) != std::string_view::npos;
}

}  // namespace

std::string Speller::MissingDictionary() {
    return DictionaryFolder().empty()
               ? std::string("a Russian Hunspell dictionary (") + kDictionaryName +
                     ".aff and .dic in " + kDictionaryFolders[0] + "; Debian's package hunspell-ru)"
               : std::string();
}

std::unique_ptr<Speller> Speller::Open(const std::vector<std::string>& wordLists,
                                       std::string& error) {
    const std::string folder = DictionaryFolder();
    if (folder.empty()) {
        error = "no " + MissingDictionary();
        return nullptr;
    }
    const std::string base = folder + "/" + kDictionaryName;
    auto hunspell = std::make_unique<Hunspell>((base + ".aff").c_str(), (base + ".dic").c_str());
    for (const std::string& list : wordLists) {
        std::vector<std::string> words;
        if (!ReadWordList(list, words)) {
            error = list + ": cannot read the word list";
            return nullptr;
        }
        for (const std::string& word : words) {
            hunspell->add(word);
        }
    }
    return std::unique_ptr<Speller>(new Speller(std::move(hunspell)));
}

Speller::Speller(std::unique_ptr<Hunspell> hunspell) : m_hunspell(std::move(hunspell)) {}

Speller::~Speller() = default;

bool Speller::Knows(std::string_view word) const {
    const std::string utf8 = cp1251::ToUtf8(word);
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_hunspell->spell(utf8);
}

void SpellingCheck::Learn(std::string_view translation) {
    // By the word as written, which needs no new string for a word seen before; folded once
    // the set is read.
    for (const std::string_view word : Words(translation)) {
        if (IsCheckedWord(translation, word)) {
            const auto known = m_wordUses.find(word);
            if (known != m_wordUses.end()) {
                ++known->second;
            } else {
                m_wordUses.emplace(word, 1);
            }
        }
    }
}

void SpellingCheck::Decide() {
    for (const auto& [word, uses] : m_wordUses) {
        m_stemUses[std::string(m_stemmer.Stem(word))] += uses;
    }
    m_wordUses = {};
}

bool SpellingCheck::Knows(std::string_view word) {
    auto known = m_known.find(word);
    if (known == m_known.end()) {
        const auto stem = m_stemUses.find(m_stemmer.Stem(word));
        const bool vocabulary = stem != m_stemUses.end() && stem->second >= kVocabularyUses;
        known = m_known.emplace(word, vocabulary || m_speller.Knows(word)).first;
    }
    return known->second;
}

std::vector<Problem> SpellingCheck::Check(std::string_view source, std::string_view translation) {
    const std::string masked = MaskFormatTokens(translation);
    std::vector<Problem> problems;
    // The source's folded words, read at the first unknown word.
    std::string foldedSource;
    std::vector<std::string_view> sourceWords;
    for (const std::string_view word : Words(masked)) {
        if (!IsCheckedWord(masked, word) || Knows(word)) {
            continue;
        }
        if (foldedSource.empty()) {
            foldedSource = FoldCase(MaskFormatTokens(source));
            sourceWords = Words(foldedSource);
        }
        const bool inSource =
            std::find(sourceWords.begin(), sourceWords.end(), FoldCase(word)) != sourceWords.end();
        const bool reported = std::any_of(problems.begin(), problems.end(),
                                          [&](const Problem& p) { return p.what == word; });
        if (!inSource && !reported) {
            problems.push_back({std::string(word),
                                "\"" + std::string(word) + "\" is not in the Russian dictionary"});
        }
    }
    return problems;
}

}  // namespace qa
