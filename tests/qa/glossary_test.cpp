// Glossaries in each format the terminology check reads: a team's files (tests/qa/data), the
// dictionary as export-dictionary writes it, translate-toolkit's TBX, and damaged files.
#include "qa/glossary.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "interchange/exchange.h"
#include "interchange/terms.h"
#include "tests/qa/cp1251_text.h"
#include "tests/support/open_database.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_database.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

std::string Data(const char* name) {
    return std::string(NORVEX_QA_DATA) + "/" + name;
}

// The pairs of a glossary file, the Russian side in UTF-8; the error when it cannot be read.
Pairs Read(const std::string& path, std::string* error = nullptr) {
    qa::GlossaryFile glossary;
    std::string reason;
    const bool read = qa::ReadGlossary(path, glossary, reason);
    if (error != nullptr) {
        *error = read ? std::string() : reason;
    } else {
        EXPECT_TRUE(read) << reason;
    }
    Pairs pairs;
    for (const qa::DictionaryEntry& entry : glossary.entries) {
        pairs.emplace_back(Utf8(entry.english), Utf8(entry.article));
    }
    return pairs;
}

// The terms of an index built from a glossary file, with their equivalents.
Pairs Terms(const std::string& path) {
    qa::GlossaryFile glossary;
    std::string error;
    EXPECT_TRUE(qa::ReadGlossary(path, glossary, error)) << error;
    qa::RussianStemmer stemmer;
    const qa::TermIndex index(glossary.entries, stemmer);
    Pairs terms;
    for (uint32_t id = 0; id < index.Size(); ++id) {
        std::string equivalents;
        for (const std::string& equivalent : index.GetTerm(id).equivalents) {
            equivalents += (equivalents.empty() ? "" : "|") + Utf8(equivalent);
        }
        terms.emplace_back(index.GetTerm(id).english, equivalents);
    }
    return terms;
}

TEST(Glossary, ReadsATeamsFilesInEachFormat) {
    EXPECT_EQ(Read(Data("team.tbx")),
              (Pairs{{"folder", "папка"}, {"file manager", "диспетчер файлов"}}));
    EXPECT_EQ(Read(Data("team.csv")),
              (Pairs{{"save", "сохранить; записать"}, {"widget", "виджет"}}));
    EXPECT_EQ(Read(Data("team.tsv")),
              (Pairs{{"bookmark", "закладка"}, {"repository", "репозиторий"}}));
    EXPECT_EQ(Terms(Data("team.csv")),
              (Pairs{{"save", "сохранить|записать"}, {"widget", "виджет"}}));
}

// The tables carry whole articles, of which only those of one sense are kept; TBX carries each
// equivalent as a term of its own, and a glossary's terms of one entry are alternatives.
TEST(Glossary, ReadsTheDictionaryAsExportDictionaryWritesIt) {
    TestDatabase database;
    database.WriteDictionary({{"file", "_n. файл"},
                              {"option", "_n. 1) выбор 2) опцион"},
                              {"show", "1. _n. показ 2. _v. показывать"},
                              {"error", "_n. ошибка, погрешность"}});
    const TempDir dir;
    for (const auto format : {interchange::TermFormat::Tbx, interchange::TermFormat::Csv,
                              interchange::TermFormat::Tsv}) {
        const std::string path = dir.File(format == interchange::TermFormat::Tbx   ? "terms.tbx"
                                          : format == interchange::TermFormat::Csv ? "terms.csv"
                                                                                   : "terms.tsv");
        {
            std::ofstream out(path, std::ios::binary);
            interchange::DictionaryExportOptions options;
            options.format = format;
            ASSERT_EQ(interchange::RunDictionaryExport(*OpenDatabase("."), options, out).error, "");
        }
        EXPECT_EQ(Read(path).size(), 4u) << path;
        const Pairs oneSense{{"file", "файл"}, {"error", "ошибка|погрешность"}};
        const Pairs everyTerm{{"file", "файл"},
                              {"option", "выбор|опцион"},
                              {"show", "показ|показывать"},
                              {"error", "ошибка|погрешность"}};
        EXPECT_EQ(Terms(path), format == interchange::TermFormat::Tbx ? everyTerm : oneSense)
            << path;
    }
}

TEST(Glossary, ReadsTranslateToolkitsTbx) {
    constexpr const char* kCsv2Tbx = "/usr/bin/csv2tbx";
    if (::access(kCsv2Tbx, X_OK) != 0) {
        GTEST_SKIP() << kCsv2Tbx << " is not installed (Debian package translate-toolkit)";
    }
    const TempDir dir;
    std::ofstream(dir.File("terms.csv"), std::ios::binary)
        << "source,target\nfolder,папка\nfile manager,диспетчер файлов\n";
    const std::string command = std::string(kCsv2Tbx) + " " + dir.File("terms.csv") + " " +
                                dir.File("terms.tbx") + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(Read(dir.File("terms.tbx")),
              (Pairs{{"folder", "папка"}, {"file manager", "диспетчер файлов"}}));
}

TEST(Glossary, RefusesDamagedFilesWithAReason) {
    const TempDir dir;
    const std::pair<const char*, const char*> damaged[] = {
        {"cut.tbx", "<martif><text><body><termEntry><langSet xml:lang=\"en\"><term>file"},
        {"other.tbx", "<?xml version=\"1.0\"?>\n<html><body>file</body></html>"},
        {"quote.csv", "source,target\nfile,\"файл\n"},
        {"empty.tsv", ""},
        {"english.csv", "source,target\nfile,\n"},
    };
    for (const auto& [name, contents] : damaged) {
        std::ofstream(dir.File(name), std::ios::binary) << contents;
        std::string error;
        EXPECT_TRUE(Read(dir.File(name), &error).empty()) << name;
        EXPECT_NE(error.find(name), std::string::npos) << name << ": " << error;
    }
    std::string error;
    Read(dir.File("missing.tbx"), &error);
    EXPECT_NE(error.find("missing.tbx"), std::string::npos) << error;
}

}  // namespace
