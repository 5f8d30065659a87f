#include "qa/dictionary_article.h"

#include <gtest/gtest.h>

#include "tests/qa/cp1251_text.h"

namespace {

struct ArticleCase {
    const char* article;
    std::vector<const char*> equivalents;
    std::vector<const char*> references;
    bool severalSenses = false;
};

std::vector<std::string> Utf8List(const std::vector<std::string>& list) {
    std::vector<std::string> utf8;
    for (const std::string& item : list) {
        utf8.push_back(Utf8(item));
    }
    return utf8;
}

TEST(DictionaryArticle, TakesOutTheEquivalentsOfFreeText) {
    const ArticleCase cases[] = {
        {"_n. конфигурация; очертание; форма", {"конфигурация", "очертание", "форма"}, {}},
        {"_n. 1) потребитель 2) употребляющий (что-л.) 3) _юр. право пользования; право "
         "давности",
         {"потребитель", "употребляющий", "право пользования", "право давности"},
         {},
         true},
        {"_n. (_pl. -os; _сокр. от violoncello) виолончель", {"виолончель"}, {}},
        {"1. _a. 1) открытый; open sore открытая рана; язва {см. тж. sore 1} 2) доступный",
         {"открытый", "язва", "доступный"},
         {},
         true},
        {"_v. 1) творить, создавать 2) возводить в звание; he was created a baronet он "
         "получил титул баронета",
         {"творить", "создавать", "возводить в звание"},
         {},
         true},
        {"_I 1. _n. 1) _тех. напильник 2) пилочка (для ногтей) _II 1. _n. скоросшиватель",
         {"напильник", "пилочка", "скоросшиватель"},
         {},
         true},
        {"а) нисколько, ничуть; б) не стоит (благодарности)",
         {"нисколько", "ничуть", "не стоит"},
         {},
         true},
        {"_уст. = because", {}, {"because"}},
        {"= blocking 2, 1", {}, {"blocking"}},
        {"= programme 1. _n. программа", {"программа"}, {"programme"}},
        {"отриц. форма гл. can I", {}, {}},
        {"_n. эстетика; эстетика", {"эстетика"}, {}},
        {"«кавычки»; скобки", {"кавычки", "скобки"}, {}},
        {"", {}, {}},
    };
    for (const ArticleCase& c : cases) {
        const qa::ArticleEquivalents parsed = qa::ParseArticle(Cp(c.article));
        EXPECT_EQ(Utf8List(parsed.equivalents),
                  std::vector<std::string>(c.equivalents.begin(), c.equivalents.end()))
            << c.article;
        EXPECT_EQ(Utf8List(parsed.references),
                  std::vector<std::string>(c.references.begin(), c.references.end()))
            << c.article;
        EXPECT_EQ(parsed.severalSenses, c.severalSenses) << c.article;
    }
}

}  // namespace
