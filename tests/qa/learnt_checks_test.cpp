// The checks that learn from the whole set before they judge a record: usage, spelling and
// length. Each learns a small set written here, then judges a table of true findings and
// near-misses.
#include <gtest/gtest.h>

#include <fstream>

#include "qa/length_check.h"
#include "qa/spelling_check.h"
#include "qa/usage_check.h"
#include "tests/qa/pair_cases.h"
#include "tests/support/temp_dir.h"

namespace {

// The messages of a record's problems, joined by "; ", in UTF-8.
template <typename CheckFunction>
std::string Messages(CheckFunction check, const char* source, const char* translation) {
    std::string messages;
    for (const qa::Problem& problem : check(Cp(source), Cp(translation))) {
        messages += (messages.empty() ? "" : "; ") + Utf8(problem.message);
    }
    return messages;
}

template <typename CheckFunction>
void ExpectProblems(CheckFunction check, const std::vector<PairCase>& cases) {
    for (const PairCase& c : cases) {
        const std::string message = Messages(check, c.source, c.translation);
        if (std::string(c.finding).empty()) {
            EXPECT_EQ(message, "") << c;
        } else {
            EXPECT_NE(message.find(c.finding), std::string::npos) << c << " gave: " << message;
        }
    }
}

TEST(UsageCheck, FindsAWordRenderedOtherwiseThanTheTeamDoes) {
    qa::UsageCheck usage;
    const std::pair<const char*, const char*> learnt[] = {
        {"Open the file", "Открыть файл"},         {"Save files", "Сохранить файлы"},
        {"File not found", "Файл не найден"},      {"Close file", "Закрыть файл"},
        {"Delete the file", "Удалить файл"},       {"Rename files", "Переименовать файлы"},
        {"Copy the file", "Копировать файл"},      {"File is empty", "Файл пуст"},
        {"Move file", "Переместить файл"},         {"Print the file", "Печатать файл"},
        {"Open the folder", "Открыть папку"},      {"Cannot open", "Не удаётся открыть"},
        {"Open recent", "Открыть недавние"},       {"Open a window", "Открыть окно"},
        {"Open location", "Открыть адрес"},        {"Open with", "Открыть с помощью"},
        {"Open anyway", "Всё равно открыть"},      {"Open in a tab", "Открыть во вкладке"},
        {"Wrong value", "Неверное значение"},      {"Values", "Значения"},
        {"The value is set", "Значение задано"},   {"Default value", "Значение по умолчанию"},
        {"New value", "Новое значение"},           {"No value", "Нет значения"},
        {"Value of the key", "Значение ключа"},    {"Missing value", "Пропущено значение"},
        {"Values differ", "Значения различаются"},
    };
    for (int round = 0; round < 2; ++round) {
        for (const auto& [source, translation] : learnt) {
            usage.Learn(Cp(source), Cp(translation));
        }
    }
    usage.Decide();
    const auto check = [&](std::string_view source, std::string_view translation) {
        return usage.Check(source, translation);
    };
    ExpectProblems(check, {
                              {"Open file", "Открыть документ",
                               "\"file\" is \"файл\" in 100% of 20 translated records; here "
                               "\"документ\""},
                              {"Save the file", "Сохранить запись", "\"file\" is \"файл\""},
                              {"Empty value", "Пустая величина", "\"value\" is \"значение\""},
                          });
    ExpectProblems(check,
                   {
                       {"Open file", "Открыть файлы", ""},
                       {"File system", "Файловая система", ""},
                       {"Reopen the file", "Снова открыть файл", ""},
                       {"Copy %s to the file", "Скопировать %s в файл", ""},
                       {"See file:///tmp/x", "См. file:///tmp/x", ""},
                       {"Save the file under a value", "Сохранить документ под величиной", ""},
                       {"Unknown file", "Неизвестный FILE", ""},
                   });
}

TEST(UsageCheck, LearnsNoRenderingFromTooFewOrLooseRecords) {
    qa::UsageCheck usage;
    for (const auto& [source, translation] : {std::pair{"Open file", "Открыть файл"},
                                              {"Close file", "Закрыть файл"},
                                              {"Show key", "Показать ключ"},
                                              {"Press a key", "Нажмите клавишу"},
                                              {"Key pressed", "Клавиша нажата"},
                                              {"Public key", "Открытый ключ"},
                                              {"Any key", "Любая клавиша"},
                                              {"Key code", "Код клавиши"},
                                              {"The key", "Ключ"},
                                              {"Next key", "Следующая клавиша"}}) {
        usage.Learn(Cp(source), Cp(translation));
    }
    usage.Decide();
    EXPECT_TRUE(usage.Check(Cp("Save file"), Cp("Сохранить документ")).empty());
    EXPECT_TRUE(usage.Check(Cp("Secret key"), Cp("Секретный ключ")).empty());
    EXPECT_TRUE(usage.Check(Cp("Alt key"), Cp("Клавиша Alt")).empty());
}

TEST(SpellingCheck, FindsUnknownWordsAndLeavesAloneNamesJargonAndTheWordList) {
    if (!qa::Speller::MissingDictionary().empty()) {
        GTEST_SKIP() << qa::Speller::MissingDictionary();
    }
    const TempDir dir;
    std::ofstream(dir.File("words.txt")) << "# the project's words\nвиджет\n";
    std::string error;
    const std::unique_ptr<qa::Speller> speller = qa::Speller::Open({dir.File("words.txt")}, error);
    ASSERT_TRUE(speller) << error;
    qa::SpellingCheck spelling(*speller);
    for (const char* translation : {"Отправить коммиты", "Коммиты отправлены", "Файл сохранён"}) {
        spelling.Learn(Cp(translation));
    }
    spelling.Decide();
    const auto check = [&](std::string_view source, std::string_view translation) {
        return spelling.Check(source, translation);
    };
    ExpectProblems(check, {
                              {"Cannot update", "Не удолось обновить",
                               "\"удолось\" is not in the Russian dictionary"},
                              {"Does not match", "Не соотвествует", "\"соотвествует\""},
                              {"Widget", "Виждет", "\"Виждет\""},
                          });
    ExpectProblems(check, {
                              {"Cannot update", "Не удалось обновить", ""},
                              {"Widget", "Виджет", ""},
                              {"Send the commit", "Отправить коммиты", ""},
                              {"Written by Levin", "Автор: Левин", ""},
                              {"Time hh:mm", "Время чч:мм", ""},
                              {"OS error", "Ошибка ОС", ""},
                              {"Use %s", "Используйте %s", ""},
                              {"Open xyzzy", "Открыть xyzzy", ""},
                          });
    EXPECT_FALSE(qa::Speller::Open({dir.File("missing.txt")}, error));
    EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;
}

TEST(LengthCheck, FindsATranslationFarLongerOrShorterThanTheSetsUsualShare) {
    qa::LengthCheck length;
    const std::string source = "A message of a usual length here";
    for (int i = 0; i < 40; ++i) {
        length.Learn(source, std::string(source.size() + 5 + i % 7, 'x'));
    }
    length.Decide();
    const auto check = [&](std::string_view s, std::string_view t) {
        const qa::Problem problem = length.Check(s, t);
        return problem.message.empty() ? std::vector<qa::Problem>{}
                                       : std::vector<qa::Problem>{problem};
    };
    ExpectProblems(
        check, {
                   {"A message of a usual length here", "Коротко", "usually 1.2 times"},
                   {"A message of a usual length here",
                    "Сообщение обычной длины здесь, а за ним ещё одно, вставленное "
                    "по ошибке, и ещё одно, и ещё одно, и ещё одно, и ещё одно, и ещё одно, и ещё",
                    "times as long as the source"},
               });
    ExpectProblems(check,
                   {
                       {"A message of a usual length here", "Сообщение обычной длины тут", ""},
                       {"Short", "Очень длинный перевод короткого текста", ""},
                   });
    EXPECT_EQ(length.Check(source, "x").what, "shorter");
}

}  // namespace
