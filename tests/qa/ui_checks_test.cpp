// The checks user-interface strings need: for each, true findings and the near-misses it must
// leave alone.
#include "qa/ui_checks.h"

#include "qa/format_checks.h"
#include "tests/qa/pair_cases.h"

namespace {

TEST(WhitespaceCheck, FindsDifferentEndsAndLines) {
    ExpectCases(qa::CheckWhitespace,
                {
                    {"  --help  show help\n", "--help  справка\n",
                     "starts with \"  \", the translation with \"\""},
                    {"Read input\n", "Читать ввод", "ends with \"\\n\", the translation with \"\""},
                    {"Name", "Имя ", "ends with \"\", the translation with \" \""},
                    {"Save", "Сохранить\t", "\"\\t\""},
                    {"Open file", "Открыть\nфайл", "the source is one line"},
                    {"First line\nSecond line", "Первая и вторая строки", "several lines"},
                    {"One\r\nTwo", "Один\nДва", "CR LF"},
                    {"One\nTwo", "Один\r\nДва", "LF, some of the translation's with CR LF"},
                });
}

TEST(WhitespaceCheck, AcceptsTheSameEndsAndRewrappedLines) {
    ExpectCases(qa::CheckWhitespace, {
                                         {"  --help  show help\n", "  --help  справка\n", ""},
                                         {"A long help text\nwrapped in two lines",
                                          "Длинная справка,\nперенесённая\nв "
                                          "три строки",
                                          ""},
                                         {"One\r\nTwo\r\n", "Один\r\nДва\r\n", ""},
                                         {"Name:", "Имя:", ""},
                                     });
}

TEST(AcceleratorCheck, FindsLostDoubledAndChangedMarkers) {
    ExpectCases(qa::CheckAccelerators,
                {
                    {"&File", "Файл", "\"&F\" is missing"},
                    {"_Open", "Открыть", "\"_O\" is missing"},
                    {"Save _As…", "Сохранить _как… (_A)", "marks 2 accelerators"},
                    {"&Quit", "_Выход", "with \"&\", the translation with \"_\""},
                    {"Quit", "&Выход", "the source none"},
                    {"_Help", "Справка_", "\"_H\" is missing"},
                });
}

TEST(AcceleratorCheck, LeavesAloneWhatIsNoMarker) {
    ExpectCases(qa::CheckAccelerators, {
                                           {"&File", "&Файл", ""},
                                           {"Save _As…", "Сохранить _как…", ""},
                                           {"O&pen", "&Открыть", ""},
                                           {"Tom && Jerry", "Том и Джерри", ""},
                                           {"Tom &amp; Jerry", "Том &amp; Джерри", ""},
                                           {"Drag & drop", "Перетаскивание", ""},
                                           {"file_name is unset", "не задан file_name", ""},
                                           {"&Copy & &Paste", "Копировать и вставить", ""},
                                       });
}

TEST(DoubledWordCheck, FindsAWordWrittenTwice) {
    ExpectCases(qa::CheckDoubledWords,
                {
                    {"Open the file", "Открыть файл файл", "\"файл\" twice"},
                    {"Save in the folder", "Сохранить в в папку", "\"в\" twice"},
                    {"File not found", "Файл файл не найден", "\"файл\" twice"},
                    {"The file", "Файл\nфайл", "\"файл\" twice"},
                });
}

TEST(DoubledWordCheck, LeavesAloneWhatIsNoDoubling) {
    ExpectCases(qa::CheckDoubledWords,
                {
                    {"Very very long", "Очень очень длинный", ""},
                    {"Yes, yes", "Да, да", ""},
                    {"Somewhere", "еле-еле", ""},
                    {"%s %s", "%s %s", ""},
                    {"Size 10 10", "Размер 10 10", ""},
                    {"in %s at line %u", "в %s в строке %u", ""},
                    {"  -b, --file=FILE  read FILE", "  -b, --file=ФАЙЛ  ФАЙЛ читается", ""},
                });
}

TEST(BracketCheck, FindsMarksThatDoNotClose) {
    ExpectCases(qa::CheckBrackets,
                {
                    {"Open (read-only)", "Открыть (только чтение", "\"(\" is not closed"},
                    {"Open \"file\"", "Открыть «файл", "\"«\" is not closed"},
                    {"Default", "По умолчанию)", "\")\" closes what was not opened"},
                    {"List [a (b)]", "Список [а (б])", "\"]\" closes what was not opened"},
                    {"Say \"hi\"", "Скажите \"привет", "\"\"\" is not closed"},
                });
}

TEST(BracketCheck, LeavesAloneBalancedMarksAndTheSourcesOwn) {
    ExpectCases(qa::CheckBrackets, {
                                       {"Open (read-only)", "Открыть (только чтение)", ""},
                                       {"Say \"hi\"", "Скажите «привет»", ""},
                                       {"Say \"hi\"", "Скажите „привет“", ""},
                                       {"Say \"hi\"", "Скажите “привет”", ""},
                                       {"1) first 2) second", "1) первое 2) второе", ""},
                                       {"Smile :-)", "Улыбка :-)", ""},
                                       {"%(name)s saved", "%(name)s сохранён", ""},
                                       {"Use {0}", "Используйте {0}", ""},
                                   });
}

TEST(LiteralCheck, FindsChangedOrLostLiterals) {
    ExpectCases(qa::CheckLiterals,
                {
                    {"See https://example.org/docs.", "См. https://example.org/doc.",
                     "missing from the translation: https://example.org/docs"},
                    {"Write to bugs@example.org", "Пишите нам", "bugs@example.org"},
                    {"Reads /etc/norvex.conf", "Читает /etc/norvex.cfg", "/etc/norvex.conf"},
                    {"Saved in ~/.config/norvex", "Сохранено в ~/.конфиг", "~/.config/norvex"},
                    {"Use --force to overwrite", "Используйте --forse", "--force"},
                    {"Add -v for details", "Добавьте подробности", "-v"},
                    {"Run the program", "Запустите ./run", "not in the source: ./run"},
                });
}

TEST(LiteralCheck, LeavesAloneWhatIsNoLiteral) {
    ExpectCases(qa::CheckLiterals,
                {
                    {"See https://example.org/docs.", "См. https://example.org/docs", ""},
                    {"Use --width=80", "Используйте --width=100", ""},
                    {"Read and/or write", "Чтение и/или запись", ""},
                    {"Speed in KB/s", "Скорость в КБ/с", ""},
                    {"Send an e-mail", "Отправить письмо", ""},
                    {"Done - now quit", "Готово — выход", ""},
                    {"Reads (/etc/norvex.conf)", "Читает «/etc/norvex.conf».", ""},
                    {"Value -1", "Значение -1", ""},
                });
}

TEST(CapitalCheck, FindsAChangedFirstLetter) {
    ExpectCases(qa::CheckCapitals,
                {
                    {"Open file", "открыть файл", "begins with a capital, the translation with a"},
                    {"of %d files", "Из %d файлов", "small letter, the translation with a capital"},
                    {"Error: %s", "ошибка: %s", "capital"},
                    {"...and more", "...Ещё", "small letter"},
                });
}

TEST(CapitalCheck, LeavesAloneWhatIsNoPlainWord) {
    ExpectCases(qa::CheckCapitals, {
                                       {"Open file", "Открыть файл", ""},
                                       {"of %d files", "из %d файлов", ""},
                                       {"URL not found", "адрес не найден", ""},
                                       {"iPod connected", "Подключён iPod", ""},
                                       {"gedit is running", "gedit уже запущен", ""},
                                       {"%s files", "Файлов: %s", ""},
                                       {"3 files", "файлов: 3", ""},
                                       {"Firefox is running", "Firefox уже запущен", ""},
                                   });
}

}  // namespace
