#include <gtest/gtest.h>

#include "qa/term_index.h"
#include "qa/terminology_check.h"
#include "tests/qa/cp1251_text.h"

namespace {

// A small dictionary in the manner of the real one.
std::vector<qa::DictionaryEntry> Dictionary() {
    const std::pair<const char*, const char*> entries[] = {
        {"file", "_n. файл; to file away подшить"},
        {"file manager", "_n. диспетчер файлов"},
        {"open", "_v. открывать, открыть"},
        {"save", "_v. сохранять, сохранить"},
        {"option", "_n. 1) выбор 2) опцион"},
        {"head", "1. _n. голова 2. _v. возглавлять"},
        {"column", "_n. колонна; столбец"},
        {"segment", "_n. отрезок"},
        {"the", "определённый артикль"},
        {"cannot", "отриц. форма гл. can"},
        {"programme", "_n. программа"},
        {"program", "= programme"},
        {"error", "_n. ошибка, заблуждение"},
        {"error", "_n. _тех. погрешность"},
        {"x11", "_n. иксы"},
        {"color", "(_pl. only) _attr. red color красный цвет"},
        {"create", "_v. творить, создавать"},
        {"get", "_v. получать, доставать"},
        {"show", "_v. показывать"},
    };
    std::vector<qa::DictionaryEntry> dictionary;
    for (const auto& [english, article] : entries) {
        dictionary.push_back({english, Cp(article)});
    }
    return dictionary;
}

class TerminologyTest : public testing::Test {
protected:
    qa::RussianStemmer m_stemmer;
    qa::TermIndex m_index{Dictionary(), m_stemmer};
    qa::TerminologyCheck m_check{m_index, m_stemmer};

    // The messages of the terms missed, joined by "; ".
    std::string Check(const char* source, const char* translation) {
        std::string messages;
        for (const qa::Problem& problem : m_check.Check(Cp(source), Cp(translation))) {
            messages += (messages.empty() ? "" : "; ") + Utf8(problem.message);
        }
        return messages;
    }
};

TEST_F(TerminologyTest, IndexesTermsWithEquivalentsOnly) {
    std::vector<std::string> terms;
    for (uint32_t id = 0; id < m_index.Size(); ++id) {
        terms.push_back(m_index.GetTerm(id).english);
    }
    // Function words, headwords with digits, articles of several senses and articles without
    // equivalents are left out; "program" takes the equivalents of "programme"; "error"
    // merges its two articles.
    EXPECT_EQ(terms,
              (std::vector<std::string>{"file", "file manager", "open", "save", "column", "segment",
                                        "programme", "program", "error", "create", "get", "show"}));
    const qa::TermIndex::Term& error = m_index.GetTerm(8);
    EXPECT_EQ(error.equivalents.size(), 3u);
}

struct TermCase {
    const char* source;
    const char* translation;
    const char* finding;  // a piece of the message, or empty for no finding
};

TEST_F(TerminologyTest, FindsTermsTheTranslationLeavesOut) {
    const TermCase cases[] = {
        {"Open file", "Открыть документ", "\"file\": expected файл"},
        {"Save the file", "Записать файл", "\"save\": expected one of сохранять, сохранить"},
        {"Open the file manager", "Открыть проводник", "\"file manager\": expected диспетчер"},
        {"Run the program", "Запустить приложение", "\"program\": expected программа"},
        {"Error in column", "Ошибка в строке", "\"column\""},
        {"OPEN file", "Открыть документ", "\"file\""},
        {"Create a file", "Сохранить файл", "\"create\": expected one of творить, создавать"},
        {"Show files", "Скрыть файлы", "\"show\""},
    };
    for (const TermCase& c : cases) {
        const std::string message = Check(c.source, c.translation);
        EXPECT_NE(message.find(c.finding), std::string::npos)
            << c.source << " / " << c.translation << " gave: " << message;
    }
}

TEST_F(TerminologyTest, AcceptsInflectedAndEquivalentForms) {
    const TermCase cases[] = {
        {"Open file", "Открыть файл", ""},
        {"Cannot open files", "Не удаётся открыть файлы", ""},
        {"Error in file", "Ошибка в файле", ""},
        {"No such FILE", "Нет такого ФАЙЛА", ""},
        {"Save", "Сохраните", ""},
        {"Create a file", "Создать файл", ""},
        {"Cannot get the file", "Не удалось получить файл", ""},
        {"Show files", "Показать файлы", ""},
        {"Width of the column", "Ширина столбца", ""},
        {"Segment", "Отрезка нет", ""},
        {"Open the file manager", "Открыть диспетчер файлов", ""},
        {"Run the program", "Запустить программу", ""},
        {"Compile error", "Погрешность компиляции", ""},
        {"Usage: cmd FILE", "Использование: cmd ФАЙЛ", ""},
        {"Profile saved to %s", "Профиль сохранён в %s", ""},
        {"Open file", "", ""},
        {"Open the base file", "Открыть base-файл", ""},
        {"Choose an option", "Выберите параметр", ""},
        {"Head of the list", "Начало списка", ""},
    };
    for (const TermCase& c : cases) {
        EXPECT_EQ(Check(c.source, c.translation), "") << c.source << " / " << c.translation;
    }
}

TEST_F(TerminologyTest, CountsTheTermsMostOftenMissed) {
    Check("Open file", "Открыть документ");
    Check("Save file", "Сохранить документ");
    Check("Save file", "Сохранить файл");
    const std::vector<qa::MissedTerm> missed =
        qa::MostMissed(m_index, m_check.Occurrences(), m_check.Misses(), 5);
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_EQ(missed[0].term, "file");
    EXPECT_EQ(missed[0].missed, 2u);
    EXPECT_EQ(missed[0].occurrences, 3u);
}

}  // namespace
