// Readers beside a writer: norvexdb find, export and check run over and over while another
// process saves a thousand changes into the same database through the windows' own save path
// (translations, comments, ticks, Twins exchanges), and every text they report is one the
// window showed before or after a change; check never sees damage. And the writers among
// themselves: one at a time, the one kept out told who has the database, a lock of a process
// that died free again, --wait waiting for the holder to close.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "interchange/unit_io.h"
#include "layout/lock_file.h"
#include "tests/support/command_run.h"
#include "tests/support/demo_folder.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs norvexdb over the database under root, standard output into out.
Outcome Norvexdb(const std::vector<std::string>& arguments, const std::string& root,
                 const std::string& out = {}) {
    static const TempDir output;
    std::vector<std::string> words = {"--db", root};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return RunCommand(CommandLine(NORVEXDB_TOOL, words), out.empty() ? output.File("out") : out,
                      output.File("err"));
}

// Every translation and comment of set M, by find.
std::vector<std::string> TextsOfSetM(const std::string& root, Outcome& run) {
    run = Norvexdb(
        {"find", "--json", "--set", "M", "--in", "translation", "--in", "comment", "--regex", "^"},
        root);
    std::vector<std::string> texts;
    if (run.status == 0) {
        const nlohmann::json document = nlohmann::json::parse(run.out);
        for (const auto& match : document["matches"]) {
            texts.push_back(match["text"]);
        }
    }
    return texts;
}

// Whether a text is one the window showed: one the set held before, or one the loop wrote.
class KnownTexts {
public:
    explicit KnownTexts(std::vector<std::string> before) : m_before(before.begin(), before.end()) {}

    bool Has(const std::string& text) const {
        return m_before.contains(text) || IsWritten(text, "Перевод ") || IsWritten(text, "Note ");
    }

private:
    // Whether text is "LEAD r / i", with numbers r and i.
    static bool IsWritten(std::string_view text, std::string_view lead) {
        if (!text.starts_with(lead)) {
            return false;
        }
        text.remove_prefix(lead.size());
        const size_t slash = text.find(" / ");
        const auto isNumber = [](std::string_view digits) {
            return !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
        };
        return slash != std::string_view::npos && isNumber(text.substr(0, slash)) &&
               isNumber(text.substr(slash + 3));
    }

    std::set<std::string> m_before;
};

TEST(ReadersBesideAWriter, SeeEveryChangeWhole) {
    const DemoFolder db;
    Outcome run;
    const KnownTexts known(TextsOfSetM(db.Root(), run));
    ASSERT_EQ(run.status, 0) << run.err;
    const pid_t writer = StartSaveLoop(NORVEX_SAVE_LOOP, db.Root(), {"1000"});
    ASSERT_GT(writer, 0);
    const std::string exported = db.Path("m.csv");
    int status = 0;
    int rounds = 0;
    for (; ::waitpid(writer, &status, WNOHANG) == 0; ++rounds) {
        for (const std::string& text : TextsOfSetM(db.Root(), run)) {
            EXPECT_TRUE(known.Has(text)) << "find reported a text nobody wrote: " << text;
        }
        EXPECT_EQ(run.status, 0) << run.err;

        run = Norvexdb({"export", "--set", "M", "--format", "csv", "-o", exported}, db.Root());
        EXPECT_EQ(run.status, 0) << run.err;
        const auto units = interchange::OpenUnitReader(interchange::Format::Csv, exported);
        for (interchange::Unit unit; units->Next(unit);) {
            EXPECT_TRUE(known.Has(unit.target))
                << "export wrote a text nobody wrote: " << unit.target;
            EXPECT_TRUE(known.Has(unit.comment) || unit.comment.empty()) << unit.comment;
        }

        run = Norvexdb({"check"}, db.Root());
        EXPECT_EQ(run.status, 0) << run.out << run.err;
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save loop failed";
    EXPECT_GT(rounds, 0);
}

TEST(Writers, OneAtATimeAndTheOneKeptOutIsToldWhoHasTheDatabase) {
    const DemoFolder db;
    const std::string units = db.Path("units.csv");
    std::ofstream(units) << "id,source,target\r\n2,,Перевод\r\n";
    {
        layout::LockFile import;
        ASSERT_EQ(import.Acquire(db.Path("DB"), "norvexdb import", std::chrono::milliseconds(0)),
                  layout::LockFile::Result::acquired);
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"import", "--set", "M", units},
              std::vector<std::string>{"compact"}}) {
            const Outcome run = Norvexdb(command, db.Root());
            EXPECT_EQ(run.status, 2) << command[0];
            EXPECT_NE(run.err.find("norvexdb import (process " + std::to_string(::getpid()) +
                                   ") has this database open"),
                      std::string::npos)
                << run.err;
        }
        EXPECT_EQ(Norvexdb({"stats"}, db.Root()).status, 0) << "readers are not kept out";
    }
    // Once the lock is free the import gets in (it may refuse the unit by its own rules).
    const Outcome after = Norvexdb({"import", "--set", "M", units}, db.Root());
    EXPECT_NE(after.status, 2) << after.err;
    EXPECT_EQ(after.err.find("has this database open"), std::string::npos) << after.err;
}

TEST(Writers, ALockOfAProcessThatDiedIsFree) {
    const DemoFolder db;
    const pid_t writer = StartSaveLoop(NORVEX_SAVE_LOOP, db.Root(), {});
    ASSERT_GT(writer, 0);
    ASSERT_EQ(::kill(writer, SIGKILL), 0);
    ::waitpid(writer, nullptr, 0);
    const Outcome run = Norvexdb({"compact"}, db.Root());
    EXPECT_EQ(run.status, 0) << run.err;
}

TEST(Writers, WaitForTheHolderToClose) {
    const DemoFolder db;
    const pid_t writer = StartSaveLoop(NORVEX_SAVE_LOOP, db.Root(), {"200"});
    ASSERT_GT(writer, 0);
    const Outcome run = Norvexdb({"compact", "--wait", "600"}, db.Root());
    EXPECT_EQ(run.status, 0) << run.err;
    int status = 0;
    ::waitpid(writer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(Output, AFullDeviceIsAFailureOfEveryCommand) {
    const DemoFolder db;
    const std::vector<std::vector<std::string>> commands = {
        {"info"},
        {"check"},
        {"stats"},
        {"find", "--regex", "^"},
        {"compact", "--dry-run"},
        {"export", "--set", "M", "--format", "po"},
        {"export-dictionary", "--format", "tbx"},
        {"qa", "--set", "M"},
        {"import", "--set", "M", "--dry-run", "--json", db.Path("units.csv")},
        {"completion"},
    };
    std::ofstream(db.Path("units.csv")) << "id,source,target\r\n2,,Перевод\r\n";
    for (const auto& command : commands) {
        const Outcome run = Norvexdb(command, db.Root(), "/dev/full");
        EXPECT_EQ(run.status, 2) << command[0] << ": " << run.err;
        EXPECT_NE(run.err.find("No space left on device"), std::string::npos)
            << command[0] << ": " << run.err;
    }
}

}  // namespace
