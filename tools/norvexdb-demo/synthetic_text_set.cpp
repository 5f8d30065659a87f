#include "tools/norvexdb-demo/synthetic_text_set.h"

#include <random>
#include <string_view>

#include "codepage/cp1251.h"

namespace {

constexpr int kBlocks = 4;
constexpr uint32_t kRun = 16;
constexpr int kMinWords = 2;
constexpr int kMaxWords = 12;

constexpr std::string_view kEnglishWords[] = {
    "file",   "open", "save",   "record", "table",  "error",   "value", "cannot",
    "the",    "a",    "read",   "write",  "option", "missing", "user",  "invalid",
    "server", "list", "format", "update", "folder", "display", "new",   "text",
};

constexpr std::string_view kRussianWords[] = {
    "файл",     "открыть",  "сохранить", "запись",       "таблица",  "ошибка",
    "значение", "нельзя",   "прочитать", "записать",     "параметр", "нет",
    "новый",    "неверный", "сервер",    "список",       "формат",   "обновить",
    "папка",    "показать", "текст",     "пользователь",
};

// Whether text i repeats the English text of text i - 1.
bool RepeatsPrevious(uint32_t i) {
    const uint32_t inRun = i % kRun;
    return inRun == kRun - 1 || (inRun == kRun - 2 && (i / kRun) % 2 == 0);
}

class SentenceMaker {
public:
    explicit SentenceMaker(uint32_t seed) : m_random(seed) {
        for (const std::string_view word : kRussianWords) {
            m_russianWords.push_back(cp1251::FromUtf8Literal(word));
        }
    }

    std::string English() {
        std::string text;
        for (int i = WordCount(); i > 0; --i) {
            text += kEnglishWords[m_random() % std::size(kEnglishWords)];
            text += i > 1 ? " " : "";
        }
        return text;
    }

    std::string Russian() {
        std::string text;
        for (int i = WordCount(); i > 0; --i) {
            text += m_russianWords[m_random() % m_russianWords.size()];
            text += i > 1 ? " " : "";
        }
        return text;
    }

private:
    int WordCount() {
        return kMinWords + static_cast<int>(m_random() % (kMaxWords - kMinWords + 1));
    }

    std::mt19937 m_random;
    std::vector<std::string> m_russianWords;
};

}  // namespace

TextSet SyntheticTextSet(int set, uint32_t records) {
    TextSet result;
    for (int block = 1; block <= kBlocks; ++block) {
        result.blocks.push_back("synthetic-" + std::to_string(block));
    }
    SentenceMaker maker(static_cast<uint32_t>(set + 1));
    result.texts.reserve(records);
    for (uint32_t i = 0; i < records; ++i) {
        const auto block = static_cast<uint8_t>(uint64_t{i} * kBlocks / records);
        std::string english = RepeatsPrevious(i) ? result.texts[i - 1].english
                                                 : std::to_string(i + 1) + ": " + maker.English();
        result.texts.push_back({std::move(english), maker.Russian(), block});
    }
    return result;
}
