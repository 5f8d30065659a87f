// norvexdb import run as a separate process over a small database: its exit status for each
// kind of outcome, the report of every unit not stored on standard error and in its JSON, and
// its encoding option.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/command_run.h"
#include "tests/support/test_database.h"

namespace {

// Runs norvexdb import with the arguments in the current folder (the test database's).
Outcome Import(const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {"import", "--set", "M"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return RunCommand(CommandLine(NORVEXDB_TOOL, words), "out.txt", "err.txt");
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Record 1 checked; the others empty.
class ImportCommand : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The editor's lock, which import takes, is in the test's own runtime folder.
        static const TempDir runtime;
        ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    }

    ImportCommand() {
        TestTableSet set;
        set.records = {
            {"Open", "Открыть", "", 0, 0,
             layout::kFlagHasTranslation | layout::kFlagTranslated | layout::kFlagChecked},
            {"Close", "", ""},
            {"Save", "", ""}};
        m_database.WriteTableSet(0, set);
    }

    TestDatabase m_database;
};

TEST_F(ImportCommand, ExitStatusTellsWhetherEveryUnitWasStoredOrSkippedByRule) {
    const struct {
        const char* name;
        std::string file;  // CSV
        int status;
        const char* err;  // in standard error
    } cases[] = {
        {"stored and skipped", "id,source,target\n2,Close,Закрыть\n1,Open,Открыть\n3,Save,\n", 0,
         ""},
        {"no record", "id,source,target\n9,Close,Закрыть\n", 1,
         "unit 9 not stored: no record: no record 9: the set has 3 records"},
        {"no record of the source", "source,target\nQuit,Выйти\n", 1,
         "unit without id not stored: no record: no record has the unit's source"},
        {"source differs", "id,source,target\n2,Save,Сохранить\n", 1,
         "unit 2 (record 2) not stored: source differs: record 2's source is \"Close\", the "
         "unit's \"Save\""},
        {"checked", "id,source,target\n1,Open,Раскрыть\n", 1,
         "unit 1 (record 1) not stored: checked: record 1 is checked"},
        {"not code page 1251", "id,source,target\n2,Close,Закрыть 中\n", 1,
         "unit 2 not stored: not code page 1251: the target: \"中\" (U+4E2D) at character 9 is "
         "not in code page 1251"},
        {"damaged", "id,source,target\n2,Close,\"Закрыть\n", 2,
         "the file ends inside a quoted field (nothing was changed)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText("units.csv", c.file);
        const Outcome run = Import({"--overwrite", "--dry-run", "units.csv"});
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
}

TEST_F(ImportCommand, TargetsThatAreNotFinalAreReportedWithAHint) {
    WriteText("units.po", "#, fuzzy\nmsgctxt \"2\"\nmsgid \"Close\"\nmsgstr \"Закрыть\"\n");
    const Outcome run = Import({"units.po"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("units.po: unit 2 not stored: not final: fuzzy"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("--fuzzy imports them"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("not final 1"), std::string::npos) << run.out;
    EXPECT_EQ(m_database.ReadLinkRecord(0, 2).text, 0u);
}

TEST_F(ImportCommand, JsonListsEveryUnitNotStoredAndEveryChange) {
    WriteText("units.csv", "id,source,target\n1,Open,Раскрыть\n2,Close,Закрыть\n9,x,y\n");
    const Outcome run = Import({"--json", "--dry-run", "units.csv"});
    EXPECT_EQ(run.status, 1) << run.err;
    const nlohmann::json report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report["dry_run"], true);
    ASSERT_EQ(report["not_stored"].size(), 2u) << run.out;
    EXPECT_EQ(report["not_stored"][0]["id"], "1");
    EXPECT_EQ(report["not_stored"][0]["record"], 1);
    EXPECT_EQ(report["not_stored"][0]["reason"], "checked");
    EXPECT_EQ(report["not_stored"][1]["reason"], "no record");
    ASSERT_EQ(report["changes"].size(), 1u);
    EXPECT_EQ(report["changes"][0]["record"], 2);
    EXPECT_EQ(report["changes"][0]["new"], "Закрыть");
    EXPECT_EQ(report["counts"]["refused"], 1);
    EXPECT_EQ(report["counts"]["unmatched"], 1);
}

TEST_F(ImportCommand, AFileOfAnotherSetIsRefusedWholeUnlessForced) {
    WriteText("units.xlf",
              "<xliff version='1.2'><file original='U_English_10'><body><trans-unit id='3'>"
              "<source>Close</source><target>Закрыть</target></trans-unit></body></file>"
              "</xliff>");
    const Outcome refused = Import({"units.xlf"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("the file comes from set U"), std::string::npos) << refused.err;
    EXPECT_EQ(m_database.ReadLinkRecord(0, 2).text, 0u);
    const Outcome forced = Import({"--force", "units.xlf"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(m_database.ReadLinkText(0, m_database.ReadLinkRecord(0, 2).text), "Закрыть");
}

TEST_F(ImportCommand, ACsvFileInCodePage1251NeedsItsEncoding) {
    WriteText("units.csv", "id,source,target\r\n2,Close,\xC7\xE0\xEA\xF0\xFB\xF2\xFC\r\n");
    const Outcome refused = Import({"units.csv"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("units.csv:2:9: byte 0xC7 is not UTF-8; it looks like "
                               "Windows-1251: save it as UTF-8 or pass --encoding cp1251"),
              std::string::npos)
        << refused.err;
    const Outcome read = Import({"--encoding", "cp1251", "units.csv"});
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(m_database.ReadLinkText(0, m_database.ReadLinkRecord(0, 2).text), "Закрыть");
    WriteText("units.po", "msgid \"Close\"\nmsgstr \"Закрыть\"\n");
    EXPECT_EQ(Import({"--encoding", "cp1251", "units.po"}).status, 2)
        << "a PO file says its own encoding";
}

}  // namespace
