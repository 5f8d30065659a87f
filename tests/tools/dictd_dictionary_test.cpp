#include "tools/norvexdb-demo/dictd_dictionary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "codepage/cp1251.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/dictd_files.h"

namespace {

TEST(DictdDictionary, DecodesBase64Numbers) {
    struct Case {
        const char* digits;
        std::optional<uint32_t> value;
    };
    const Case cases[] = {
        {"A", 0},
        {"B", 1},
        {"/", 63},
        {"BA", 64},
        {"pfM", 169932},
        {"D/////", UINT32_MAX},
        {"EAAAAA", std::nullopt},  // 2^32
        {"", std::nullopt},
        {"B-", std::nullopt},
        {"B A", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeDictdNumber(c.digits), c.value) << '"' << c.digits << '"';
    }
}

TEST(DictdDictionary, SkipsIndexLinesThatAreNotEntries) {
    const std::vector<DictdIndexEntry> entries = ParseDictdIndex(
        "agitate\tpfM\tEE\n"
        "no tabs at all\n"
        "\tB\tC\n"
        "missing length\tB\n"
        "bad digit\t!\tC\n"
        "\n"
        "run away\tBA\tB\r\n"
        "last\tC\tD");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].headword, "agitate");
    EXPECT_EQ(entries[0].offset, 169932u);
    EXPECT_EQ(entries[0].length, 260u);
    EXPECT_EQ(entries[1].headword, "run away");
    EXPECT_EQ(entries[1].offset, 64u);
    EXPECT_EQ(entries[1].length, 1u);
    EXPECT_EQ(entries[2].headword, "last");
}

TEST(DictdDictionary, FlattensAnArticleToOneLine) {
    struct Case {
        const char* headword;
        const char* article;
        const char* flat;
    };
    const Case cases[] = {
        {"zoo", "zoo\n   [zu:] _n. zoo park\n", "_n. zoo park"},
        {"run", "run\n   1. _n.\n      1) run\n      2) trip\n", "1. _n. 1) run 2) trip"},
        {"A", "A\n   _pl. As, Aes [eiz]) letter [ei] A", "_pl. As, Aes) letter A"},
        {"zoo", "Zoo\n   park", "Zoo park"},  // a first line other than the headword stays
        {"zoo", "zoo\n   open [bracket", "open [bracket"},
        {"zoo", "zoo", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FlattenArticle(c.article, c.headword), c.flat) << c.article;
    }
}

TEST(DictdDictionary, LoadsTheConvertibleEntriesInIndexOrder) {
    DictdFiles files;
    files.Add("00-database-short", "00-database-short\n   Test Dictionary\n");
    files.Add("zoo", "zoo\n   [zʊ:] _n. зоопарк\n");
    files.Add("café", "café\n   кафе\n");
    files.Add("agitate", "agitate\n   [ˈædʒɪteɪt] _v.\n      1) волновать\n");
    files.AddAt("beyond", 1000, 10);
    const std::vector<DictionaryEntry> expected = {
        {"zoo", cp1251::FromUtf8Literal("_n. зоопарк")},
        {"agitate", cp1251::FromUtf8Literal("_v. 1) волновать")},
    };
    for (const bool compressed : {true, false}) {
        TempDir dir;
        files.Write(dir.File("test"), compressed);
        EXPECT_EQ(LoadDictdDictionary(dir.Path().string(), "test"), expected)
            << "compressed " << compressed;
        EXPECT_EQ(LoadDictdDictionary(dir.Path().string(), "other"), std::nullopt);
    }
}

}  // namespace
