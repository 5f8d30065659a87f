#include "qa/format_checks.h"

#include <gtest/gtest.h>

#include "tests/qa/pair_cases.h"

namespace {

TEST(PlaceholderCheck, FindsLostAddedAndReorderedPlaceholders) {
    ExpectCases(qa::CheckPlaceholders,
                {
                    {"Cannot open %s", "Не удаётся открыть", "missing from the translation: %s"},
                    {"%d files", "%s файлов", "missing from the translation: %d"},
                    {"Saved %d of %d", "Сохранено %d", "missing from the translation: %d"},
                    {"Value", "Значение %s", "not in the source: %s"},
                    {"100%% done", "Готово на 100%", "missing from the translation: %%"},
                    {"%s: %d bytes", "%d байт: %s", "another order"},
                    {"Hello {name}", "Привет", "missing from the translation: {name}"},
                    {"{0} of {1}", "{0} из {2}", "{1}"},
                    {"<b>Bold</b> text", "Жирный текст", "translation: <b> </b>"},
                    {"Line<br/>break", "Строка", "<br/>"},
                    {"Tom &amp; Jerry", "Том и Джерри", "&amp;"},
                    {"First\\nSecond", "Первое Второе", "\\n"},
                    {"Tab\\there", "Табуляция", "\\t"},
                    {"SHA1 fingerprint = %s", "отпечаток SHA1 =% s", "%s"},
                    {"%1$s and %2$s", "%1$s и %1$s",
                     "missing from the translation: %2$s; placeholders not in the source: %1$s"},
                });
}

TEST(PlaceholderCheck, AcceptsWhatMayMoveOrIsNoPlaceholder) {
    ExpectCases(qa::CheckPlaceholders,
                {
                    {"Cannot open %s", "Не удаётся открыть %s", ""},
                    {"%1$s copied to %2$s", "В %2$s скопирован %1$s", ""},
                    {"%s at line %u", "в строке %2$u: %1$s", ""},
                    {"{0} of {1}", "{1}: {0}", ""},
                    {"Hello {name}, you have {count}", "{count} для {name}", ""},
                    {"<b>Bold</b> and <i>italic</i>", "<i>Курсив</i> и <b>жирный</b>", ""},
                    {"<a href=\"x\">link</a>", "<a href=\"y\" title=\"z\">ссылка</a>", ""},
                    {"Tom &amp; Jerry", "Том &amp; Джерри", ""},
                    {"50% done", "Готово на 50%", ""},
                    {"Usage: cmd <file>", "Использование: cmd <файл>", ""},
                    {"Use {{braces}}", "Используйте {{скобки}}", ""},
                    {"%(count)d items in %(folder)s", "В %(folder)s: %(count)d", ""},
                    {"%1 of %2", "%2: %1", ""},
                    {"'\\' escapes", "экранирование «\\»", ""},
                    {"Plain text", "Простой текст", ""},
                });
}

TEST(NumberCheck, FindsLostChangedAndAddedNumbers) {
    ExpectCases(qa::CheckNumbers,
                {
                    {"output in RFC 5322 format", "вывод в формате RFC-2822",
                     "missing from the translation: 5322"},
                    {"week of year (00..53)", "неделя года (00..52)", "53"},
                    {"offset 0x%v", "смещение x%v", "missing from the translation: 0"},
                    {"Retry in 30 seconds", "Повтор через 3 секунды", "30"},
                    {"Version", "Версия 2", "not in the source: 2"},
                    {"Up to 20 items", "До двадцати элементов", "20"},
                    {"13 files", "тринадцать файлов", "13"},
                });
}

TEST(NumberCheck, AcceptsNumbersWrittenOtherwise) {
    ExpectCases(qa::CheckNumbers,
                {
                    {"Retry in 30 seconds", "Повтор через 30 секунд", ""},
                    {"1,000 records", "1 000 записей", ""},
                    {"10,000 records", "10\u00A0000 записей", ""},
                    {"Pi is 3.14", "Пи равно 3,14", ""},
                    {"In the 1st form", "В первой форме", ""},
                    {"3-way merge", "трёхходовое слияние", ""},
                    {"Git's i18n setup code", "Код настройки интернационализации", ""},
                    {"a 64 bit file", "64-битный файл", ""},
                    {"if there are 2 operands", "если заданы два операнда", ""},
                    {"encrypted with 1 passphrase", "зашифровано одной фразой-паролем", ""},
                    {"two-phase state", "состояние 2PC", ""},
                    {"Zero if no maximum", "«0» — без ограничений", ""},
                    {"Cannot open %1$s", "Не удаётся открыть %1$s", ""},
                    {"{0} files", "Файлов: {0}", ""},
                    {"UTF-8 text", "текст в UTF-8", ""},
                });
}

TEST(PunctuationCheck, FindsDifferentEndsAndMarks) {
    ExpectCases(
        qa::CheckPunctuation,
        {
            {"Done.", "Готово", "ends with \".\", the translation with no final"},
            {"Save changes?", "Сохранить изменения.", "\"?\", the translation with \".\""},
            {"Name:", "Имя", "\":\""},
            {"Loading...", "Загрузка", "\"...\""},
            {"Stop!", "Стоп.", "\"!\""},
            {"Whether shown", "Показывать ли.", "no final punctuation, the translation with \".\""},
        });
}

TEST(PunctuationCheck, AcceptsMatchingEnds) {
    ExpectCases(qa::CheckPunctuation,
                {
                    {"Done.", "Готово.", ""},
                    {"Loading...", "Загрузка…", ""},
                    {"Loading…", "Загрузка...", ""},
                    {"Say \"Done.\"", "Скажите «Готово».", ""},
                    {"(default)", "(по умолчанию)", ""},
                    {"delimiter ':'", "разделитель «:» пропущен", ""},
                    {"Read input.\n", "Читать ввод.", ""},
                    {"Overwrite the existing file?", "Перезаписать существующий файл?", ""},
                    {"Error:", "Ошибка:", ""},
                    {"Open", "Открыть", ""},
                });
}

}  // namespace
