// The command line of norvexdb-demo, run as a separate process.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dbf/dbf_table.h"
#include "layout/db_layout.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/dictd_files.h"
#include "tests/tools/mo_image.h"
#include "tools/norvexdb-demo/builtin_texts.h"
#include "tools/norvexdb-demo/text_set.h"

namespace {

struct RunResult {
    int status = -1;
    std::string output;
    std::string errors;
};

std::string Contents(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the tool with the arguments (none may hold a single quote), its output kept in dir.
RunResult RunTool(const TempDir& dir, const std::vector<std::string>& arguments) {
    std::string command = NORVEX_DEMO_TOOL;
    for (const std::string& argument : arguments) {
        command += " '" + argument + "'";
    }
    command += " >'" + dir.File("stdout") + "' 2>'" + dir.File("stderr") + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Contents(dir.File("stdout")),
            Contents(dir.File("stderr"))};
}

uint32_t RecordCount(const std::string& folder, const char* table) {
    CDbfTable opened;
    const std::string path = folder + "/" + table;
    return opened.Open(path.c_str(), nullptr, modeFile, modeNone) ? opened.GetRecordCount() : 0;
}

TEST(DemoTool, ReadsTheCatalogsAndDictionaryOfTheGivenFolders) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "locale");
    std::ofstream(dir.File("locale/one.mo"), std::ios::binary)
        << MoImage(MoEntries{{"Open", "Открыть"}, {"Close", "Закрыть"}}).Bytes();
    std::ofstream(dir.File("locale/two.mo"), std::ios::binary) << "not a catalog";
    DictdFiles dictionary;
    dictionary.Add("zoo", "zoo\n   [zu:] зоопарк\n");
    dictionary.Write(dir.File("mueller7"), true);

    const RunResult run = RunTool(dir, {"--locale-dir", dir.File("locale"), "--dict-dir",
                                        dir.Path().string(), dir.File("out")});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(RecordCount(dir.File("out"), layout::kDictionary.dbf), 1u);
    for (const layout::TableSet& set : layout::kTableSets) {
        EXPECT_EQ(RecordCount(dir.File("out"), set.link.dbf), 4u);  // two texts, two repeated
    }
    EXPECT_NE(run.output.find("blocks: one"), std::string::npos) << run.output;
}

TEST(DemoTool, FallsBackToBuiltInTextsWithoutInputs) {
    TempDir dir;
    const RunResult run = RunTool(
        dir, {"--locale-dir", dir.File("none"), "--dict-dir", dir.File("none"), dir.File("out")});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(RecordCount(dir.File("out"), layout::kDictionary.dbf), BuiltInDictionary().size());
    const auto sets = ComposeTextSets(BuiltInCatalogs());
    for (int s = 0; s < kSetCount; ++s) {
        EXPECT_EQ(RecordCount(dir.File("out"), layout::kTableSets[s].link.dbf),
                  sets[s].texts.size());
    }
}

TEST(DemoTool, MakesSyntheticSetsOfTheGivenSize) {
    TempDir dir;
    const RunResult run =
        RunTool(dir, {"--records", "100", "--dict-dir", dir.File("none"), dir.File("out")});
    ASSERT_EQ(run.status, 0) << run.errors;
    for (const layout::TableSet& set : layout::kTableSets) {
        EXPECT_EQ(RecordCount(dir.File("out"), set.english.dbf), 100u);
        EXPECT_EQ(RecordCount(dir.File("out"), set.link.dbf), 100u);
    }
}

TEST(DemoTool, FailsClearlyOnAFolderItCannotWrite) {
    TempDir dir;
    std::ofstream(dir.File("file")) << "in the way";
    const RunResult run = RunTool(dir, {dir.File("file/below")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("cannot create the folder " + dir.File("file/below/DB")),
              std::string::npos)
        << run.errors;
}

TEST(DemoTool, RefusesBadArguments) {
    const std::vector<std::vector<std::string>> bad = {
        {"--records", "0"}, {"--records", "12x"}, {"--records", "10000001"},
        {"--records"},      {"--colour"},         {"one", "two"},
    };
    for (const auto& arguments : bad) {
        TempDir dir;
        const RunResult run = RunTool(dir, arguments);
        EXPECT_EQ(run.status, 1) << arguments[0];
        EXPECT_NE(run.errors.find("usage:"), std::string::npos) << arguments[0];
    }
}

}  // namespace
