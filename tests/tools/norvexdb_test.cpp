// The norvexdb program, run as a separate process over demo databases: its commands, their
// JSON, their exit statuses, the search's case folding and marks, damaged and foreign files,
// the editor's lock, and the completion script it makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "codepage/cp1251.h"
#include "layout/change.h"
#include "layout/db_layout.h"
#include "layout/lock_file.h"
#include "tests/support/command_run.h"
#include "tests/support/demo_folder.h"
#include "tests/support/table_file.h"

namespace {

using nlohmann::json;

// Runs norvexdb with the arguments, from the folder of the database given (or with --db).
Outcome Norvexdb(const std::vector<std::string>& arguments, const std::string& folder = ".") {
    static const TempDir output;
    return RunCommand("cd " + Quoted(folder) + " && " + CommandLine(NORVEXDB_TOOL, arguments),
                      output.File("out"), output.File("err"));
}

// The files of a database folder and their bytes, the lock file (whose counter moves with
// every change a writer makes) aside.
std::map<std::string, std::string> FilesOf(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path() != layout::LockFilePath(folder)) {
            files[entry.path().filename().string()] = Contents(entry.path().string());
        }
    }
    return files;
}

// The database held open for writing as the editor holds it, for as long as the object lives.
class RunningEditor {
public:
    explicit RunningEditor(const DemoFolder& db) {
        EXPECT_EQ(m_lock.Acquire(db.Path("DB"), "the editor", std::chrono::milliseconds(0)),
                  layout::LockFile::Result::acquired);
    }

private:
    layout::LockFile m_lock;
};

std::string Utf8(const std::string& cp1251) {
    return cp1251::ToUtf8(cp1251);
}

// The editor's runtime folder is the test's own, so that its lock is the test's to take.
class Norvex : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static const TempDir runtime;
        std::filesystem::permissions(runtime.Path(), std::filesystem::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    }
};

TEST_F(Norvex, EveryCommandWorksOnTheDemoDatabase) {
    const DemoFolder db;
    const auto files = FilesOf(db.Path("DB"));
    for (const char* command : {"info", "check", "stats"}) {
        const Outcome text = Norvexdb({command}, db.Root());
        EXPECT_EQ(text.status, 0) << command << ": " << text.err;
        EXPECT_FALSE(text.out.empty()) << command;
        const Outcome json = Norvexdb({"--db", db.Root(), command, "--json"});
        EXPECT_EQ(json.status, 0) << command << ": " << json.err;
        EXPECT_TRUE(json::accept(json.out)) << command << ": " << json.out;
    }
    EXPECT_EQ(Norvexdb({"check"}, db.Root()).out, "DB: sound\n");
    EXPECT_EQ(FilesOf(db.Path("DB")), files) << "a command that reads wrote";
}

TEST_F(Norvex, CheckJsonNamesEachProblem) {
    const DemoFolder db;
    table_file::SetFieldUInt(db.Path("DB/U_Link_10.dbf"), 12, layout::kLinkText, 13);
    const Outcome run = Norvexdb({"check", "--json"}, db.Root());
    EXPECT_EQ(run.status, 1);
    const json report = json::parse(run.out);
    ASSERT_EQ(report["problems"].size(), 1u) << run.out;
    const json& problem = report["problems"][0];
    EXPECT_EQ(problem["kind"], "damage");
    EXPECT_EQ(problem["file"], "U_Link_10.dbf");
    EXPECT_EQ(problem["record"], 12);
    EXPECT_EQ(problem["field"], "TEXT");
    EXPECT_NE(problem["message"].get<std::string>().find("offset 13"), std::string::npos);
    EXPECT_EQ(report["journal"], false);

    const Outcome text = Norvexdb({"check"}, db.Root());
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(
        text.out.rfind("damage: U_Link_10.dbf: record 12: TEXT: offset 13 names no whole block", 0),
        0u)
        << text.out;
}

TEST_F(Norvex, CheckReportsAJournalWithoutUndoingIt) {
    const DemoFolder db;
    db.LeaveInterruptedChange();
    const Outcome run = Norvexdb({"check", "--json"}, db.Root());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(json::parse(run.out)["journal"], true);
    EXPECT_TRUE(std::filesystem::exists(layout::JournalPath(db.Path("DB"))));
}

TEST_F(Norvex, StatsJsonCountsEverySet) {
    const DemoFolder db(2000);
    db.EditTexts(1, 4, 2);
    const Outcome run = Norvexdb({"stats", "--json"}, db.Root());
    ASSERT_EQ(run.status, 0) << run.err;
    const json sets = json::parse(run.out)["sets"];
    for (const char* set : {"M", "U", "V"}) {
        const json& s = sets.at(set);
        EXPECT_EQ(s["records"], 2000);
        for (const char* key : {"translated", "checked", "bookmarked", "without_translation",
                                "with_comment", "twin_groups", "released_bytes", "store_bytes"}) {
            EXPECT_TRUE(s.at(key).is_number_unsigned()) << set << " " << key;
        }
        EXPECT_TRUE(s["oldest"].is_string() && s["newest"].is_string()) << s;
        EXPECT_LE(s["oldest"].get<std::string>(), s["newest"].get<std::string>());
    }
    EXPECT_GT(sets["U"]["released_bytes"].get<uint64_t>(), 0u);
    EXPECT_EQ(sets["M"]["released_bytes"], 0);
    EXPECT_EQ(sets["U"]["store_bytes"], std::filesystem::file_size(db.Path("DB/U_Link_10.dbv")));

    const Outcome one = Norvexdb({"stats", "--json", "--set", "v"}, db.Root());
    EXPECT_EQ(json::parse(one.out)["sets"].size(), 1u);
}

// The built-in texts of set U hold "Save" and its translation "Сохранить", among others.
constexpr int kSetU = 1;

// The records of set U whose field shows a text containing what (in code page 1251).
std::set<uint32_t> RecordsShowing(const DemoFolder& db, const std::string& field,
                                  const std::string& what) {
    std::set<uint32_t> records;
    const auto views = db.ShownRecords(kSetU);
    for (uint32_t n = 1; n <= views.size(); ++n) {
        const layout::LinkRecordView& v = views[n - 1];
        const std::string& text = field == "source"        ? v.english
                                  : field == "translation" ? v.russian
                                                           : v.comment;
        if (text.find(what) != std::string::npos) {
            records.insert(n);
        }
    }
    return records;
}

std::set<uint32_t> RecordsFound(const Outcome& run, const std::string& set,
                                const std::string& field) {
    std::set<uint32_t> records;
    const json found = json::parse(run.out);
    for (const json& match : found["matches"]) {
        if (match["set"] == set && match["field"] == field) {
            records.insert(match["record"].get<uint32_t>());
        }
    }
    return records;
}

TEST_F(Norvex, FindIgnoresTheCaseOfLatinAndCyrillicLetters) {
    const DemoFolder db;
    const std::set<uint32_t> expected =
        RecordsShowing(db, "translation", cp1251::FromUtf8Literal("Сохранить"));
    ASSERT_FALSE(expected.empty());
    for (const char* text : {"сохранить", "СОХРАНИТЬ", "сОхРаНиТь"}) {
        const Outcome run = Norvexdb({"find", text, "--json", "--set", "U"}, db.Root());
        ASSERT_EQ(run.status, 0) << text << ": " << run.err;
        EXPECT_EQ(RecordsFound(run, "U", "translation"), expected) << text;
    }
    const std::set<uint32_t> sources = RecordsShowing(db, "source", "Save");
    ASSERT_FALSE(sources.empty());
    const Outcome latin =
        Norvexdb({"find", "SAVE", "--in", "source", "--set", "U", "--json"}, db.Root());
    EXPECT_EQ(RecordsFound(latin, "U", "source"), sources);
    EXPECT_TRUE(RecordsFound(latin, "U", "translation").empty()) << "--in source only";
}

// ё and е are one letter to find, as to the quality checks and the dictionary search.
TEST_F(Norvex, FindTakesYoForYe) {
    const DemoFolder db;
    const std::set<uint32_t> expected =
        RecordsShowing(db, "translation", cp1251::FromUtf8Literal("удаётся"));
    ASSERT_FALSE(expected.empty());
    for (const char* text : {"удается", "УДАЁТСЯ", "Удаетс"}) {
        const Outcome run =
            Norvexdb({"find", text, "--in", "translation", "--set", "U", "--json"}, db.Root());
        ASSERT_EQ(run.status, 0) << text << ": " << run.err;
        EXPECT_EQ(RecordsFound(run, "U", "translation"), expected) << text;
    }
    const Outcome regex = Norvexdb(
        {"find", "--regex", "\\bудается\\b", "--in", "translation", "--set", "U", "--json"},
        db.Root());
    EXPECT_EQ(RecordsFound(regex, "U", "translation"), expected) << regex.err;
}

TEST_F(Norvex, FindTakesARegularExpression) {
    const DemoFolder db;
    std::set<uint32_t> expected;
    const auto views = db.ShownRecords(kSetU);
    for (uint32_t n = 1; n <= views.size(); ++n) {
        if (Utf8(views[n - 1].russian).rfind("Сохранить", 0) == 0) {
            expected.insert(n);
        }
    }
    const Outcome run = Norvexdb(
        {"find", "--regex", "^сохранить( как)?", "--in", "translation", "--set", "U", "--json"},
        db.Root());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(RecordsFound(run, "U", "translation"), expected);

    const Outcome bad = Norvexdb({"find", "--regex", "(unclosed"}, db.Root());
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("regular expression"), std::string::npos) << bad.err;
}

TEST_F(Norvex, FindMarksTheMatchOnlyWhenAsked) {
    const DemoFolder db;
    const Outcome marked = Norvexdb(
        {"find", "сохранить", "--set", "U", "--in", "translation", "--color", "always"}, db.Root());
    ASSERT_EQ(marked.status, 0) << marked.out << marked.err;
    EXPECT_NE(marked.out.find("\033[1;31mСохранить\033[0m"), std::string::npos) << marked.out;
    EXPECT_EQ(marked.out.rfind("U ", 0), 0u) << "each line begins with the set";
    const Outcome plain = Norvexdb({"find", "сохранить", "--set", "U"}, db.Root());
    EXPECT_EQ(plain.out.find('\033'), std::string::npos) << "no marks when not a terminal";
    EXPECT_NE(plain.out.find(" translation: Сохранить"), std::string::npos) << plain.out;
}

TEST_F(Norvex, FindNothingIsStatusOne) {
    const DemoFolder db;
    const Outcome run = Norvexdb({"find", "no such text anywhere", "--json"}, db.Root());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(json::parse(run.out)["matches"].size(), 0u);
}

TEST_F(Norvex, UsageErrorsAndUnreadableDatabasesAreStatusTwoWithOneLine) {
    const DemoFolder db;
    const TempDir empty;
    const struct {
        std::vector<std::string> arguments;
        std::string folder;
        std::string named;  // what the one line names
    } cases[] = {
        {{"check"}, empty.Path().string(), "DB: no database folder"},
        {{"--db", "/nonexistent/folder", "stats"}, ".", "/nonexistent/folder/DB"},
        {{"frobnicate"}, db.Root(), "frobnicate"},
        {{}, db.Root(), "a command is required"},
        {{"find"}, db.Root(), "TEXT"},
        {{"find", "x", "--set", "X"}, db.Root(), "--set"},
        {{"find", "x", "--in", "everything"}, db.Root(), "--in"},
        {{"check", "--max-problems", "many"}, db.Root(), "--max-problems"},
        {{"find", "日本"}, db.Root(), "code page 1251"},
        {{"export", "--set", "M"}, db.Root(), "--format"},
        {{"import", "--set", "M", "missing.po"}, db.Root(), "missing.po"},
        {{"import", "--set", "M", "DB"}, db.Root(), "DB"},
        {{"find", "x", "--regex", "\\Cx"}, db.Root(), "\\C"},
        {{"qa", "--check", "state,speling"}, db.Root(), "speling"},
        // The system's reason, not only that it failed.
        {{"export", "--set", "M", "--format", "po", "-o", "/nonexistent/folder/m.po"},
         db.Root(),
         "/nonexistent/folder/m.po.part: cannot be created: No such file or directory"},
    };
    for (const auto& c : cases) {
        const Outcome run = Norvexdb(c.arguments, c.folder);
        const std::string what = c.arguments.empty() ? "(none)" : c.arguments[0];
        EXPECT_EQ(run.status, 2) << what << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << what << ": " << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << what << ": " << run.err;
        EXPECT_EQ(run.err.find("norvexdb: norvexdb:"), std::string::npos) << run.err;
    }
}

// Every option takes exactly one value: the word after it is never taken for a second one.
TEST_F(Norvex, EveryOptionTakesOneValue) {
    const DemoFolder db;
    const struct {
        std::vector<std::string> arguments;
        std::set<std::string> sets;    // the sets of the matches found
        std::set<std::string> fields;  // their fields
    } cases[] = {
        {{"find", "--set", "U", "Save", "--in", "source"}, {"U"}, {"source"}},
        {{"find", "--in", "source", "save", "--set", "u", "--set", "V"}, {"U"}, {"source"}},
        {{"find", "--set=U", "--in=translation", "Сохранить"}, {"U"}, {"translation"}},
        {{"--db", db.Root(), "find", "--in", "translation", "--in", "source", "%s", "--set", "U"},
         {"U"},
         {"source", "translation"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back("--json");
        const Outcome run = Norvexdb(arguments, db.Root());
        ASSERT_EQ(run.status, 0) << c.arguments[1] << ": " << run.err;
        std::set<std::string> sets;
        std::set<std::string> fields;
        const json found = json::parse(run.out);
        for (const json& match : found["matches"]) {
            sets.insert(match["set"].get<std::string>());
            fields.insert(match["field"].get<std::string>());
        }
        EXPECT_EQ(sets, c.sets) << run.out;
        EXPECT_EQ(fields, c.fields) << run.out;
    }
    for (const std::vector<std::string>& extra : {
             std::vector<std::string>{"find", "Save", "--in", "source", "translation"},
             std::vector<std::string>{"stats", "--set", "M", "U"},
             std::vector<std::string>{"compact", "--dry-run", "--set", "M", "V"},
         }) {
        const Outcome run = Norvexdb(extra, db.Root());
        EXPECT_EQ(run.status, 2) << extra[0];
        EXPECT_NE(run.err.find("not expected"), std::string::npos) << run.err;
    }
}

TEST_F(Norvex, EveryCommandHasHelpAndTheProgramAVersion) {
    for (const char* command : {"info", "check", "stats", "find", "compact", "export",
                                "export-dictionary", "import", "qa", "completion"}) {
        const Outcome run = Norvexdb({command, "--help"});
        EXPECT_EQ(run.status, 0) << command;
        EXPECT_NE(run.out.find(command), std::string::npos) << command;
    }
    const Outcome all = Norvexdb({"--help-all"});
    EXPECT_NE(all.out.find("--dry-run"), std::string::npos);
    EXPECT_EQ(Norvexdb({"--version"}).status, 0);
}

// Every file of the shared dBase corpus (real files of other programs), put in the place of one
// table of a sound database at a time, and truncated or emptied: no command may crash or write,
// check must find something (a foreign Mapper may bring notices only).
TEST_F(Norvex, DamagedAndForeignFilesGiveProblemsNeverAFault) {
    std::vector<std::filesystem::path> foreign;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(NORVEX_DBF_CORPUS)) {
        if (entry.is_regular_file()) {
            foreign.push_back(entry.path());
        }
    }
    ASSERT_FALSE(foreign.empty());
    const DemoFolder db;
    const std::string link = db.Path("DB/M_Link_10.dbf");
    const std::string mapper = db.Path("DB/V_Mapper_10.dbf");
    const std::string sound = Contents(link);
    const std::string soundMapper = Contents(mapper);
    std::vector<std::pair<std::string, std::string>> damaged;  // the file, its bytes
    // Each foreign file in the place of a Link table or, every other one, of a Mapper table.
    for (size_t i = 0; i < foreign.size(); ++i) {
        damaged.emplace_back(i % 2 == 0 ? link : mapper, Contents(foreign[i].string()));
    }
    for (const size_t size : {0ul, 1ul, 31ul, 33ul, 200ul, sound.size() - 7}) {
        damaged.emplace_back(link, sound.substr(0, size));
    }
    for (const auto& [file, bytes] : damaged) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        const auto files = FilesOf(db.Path("DB"));
        const std::string what = file + " of " + std::to_string(bytes.size()) + " bytes";
        const Outcome check = Norvexdb({"check", "--strict", "--json"}, db.Root());
        EXPECT_EQ(check.status, 1) << what << ": " << check.err;
        EXPECT_TRUE(json::accept(check.out)) << what;
        for (const std::vector<std::string>& command :
             std::vector<std::vector<std::string>>{{"info"}, {"stats"}, {"find", "a"}}) {
            const Outcome run = Norvexdb(command, db.Root());
            EXPECT_TRUE(run.status >= 0 && run.status <= 2) << what << " " << command[0];
            EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << what << ": " << run.err;
        }
        EXPECT_EQ(FilesOf(db.Path("DB")), files) << what << ": a command that reads wrote";
        std::ofstream(link, std::ios::binary | std::ios::trunc) << sound;
        std::ofstream(mapper, std::ios::binary | std::ios::trunc) << soundMapper;
    }
}

TEST_F(Norvex, CompactFreesTheReleasedBlocksAndKeepsEveryText) {
    const DemoFolder db(2000);
    db.EditTexts(0, 3, 3);
    const auto before = db.ShownRecords(0);
    const uint64_t size = std::filesystem::file_size(db.Path("DB/M_Link_10.dbv"));

    const Outcome dry = Norvexdb({"compact", "--dry-run", "--json"}, db.Root());
    ASSERT_EQ(dry.status, 0) << dry.err;
    const json planned = json::parse(dry.out);
    EXPECT_EQ(planned["dry_run"], true);
    const uint64_t freed = planned["sets"]["M"]["freed_bytes"];
    EXPECT_GT(freed, 0u);
    EXPECT_EQ(planned["sets"]["U"]["freed_bytes"], 0);
    EXPECT_EQ(std::filesystem::file_size(db.Path("DB/M_Link_10.dbv")), size);

    const Outcome run = Norvexdb({"compact"}, db.Root());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("set M: "), std::string::npos) << run.out;
    EXPECT_EQ(std::filesystem::file_size(db.Path("DB/M_Link_10.dbv")), size - freed);
    EXPECT_TRUE(std::filesystem::exists(db.Path("DB/M_Link_10.dbv.bak")));
    const auto after = db.ShownRecords(0);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].russian, before[i].russian) << i + 1;
        EXPECT_EQ(after[i].comment, before[i].comment) << i + 1;
    }
    EXPECT_EQ(Norvexdb({"check"}, db.Root()).status, 0);
}

TEST_F(Norvex, CompactRefusesWhileTheEditorRuns) {
    const DemoFolder db;
    db.EditTexts(0, 2, 2);
    const auto files = FilesOf(db.Path("DB"));
    const RunningEditor editor(db);
    const Outcome run = Norvexdb({"compact"}, db.Root());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("the editor (process "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("has this database open"), std::string::npos) << run.err;
    EXPECT_EQ(FilesOf(db.Path("DB")), files);
}

TEST_F(Norvex, CompactLeavesADamagedSetAloneAndListsItsDamage) {
    const DemoFolder db;
    db.EditTexts(0, 2, 2);
    db.EditTexts(2, 2, 2);
    table_file::SetFieldUInt(db.Path("DB/M_Link_10.dbf"), 2, layout::kLinkLinkTo, 0);
    const std::string store = Contents(db.Path("DB/M_Link_10.dbv"));
    const Outcome run = Norvexdb({"compact"}, db.Root());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("set M: DB/M_Link_10.dbv: left alone"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("damage: M_Link_10.dbf: record 2: LINK TO"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("set V: DB/V_Link_10.dbv: freed"), std::string::npos) << run.out;
    EXPECT_EQ(Contents(db.Path("DB/M_Link_10.dbv")), store);

    const json report = json::parse(Norvexdb({"compact", "--dry-run", "--json"}, db.Root()).out);
    EXPECT_EQ(report["sets"]["M"]["refused"], true);
    EXPECT_EQ(report["sets"]["M"]["damage"][0]["field"], "LINK TO");
    EXPECT_EQ(report["sets"]["V"]["refused"], false);
}

// Notices leave check at exit status 0 and compact working; --strict counts them.
TEST_F(Norvex, NoticesCountOnlyUnderStrict) {
    const DemoFolder db;
    db.EditTexts(0, 2, 2);
    table_file::SetVersion(db.Path("DB/M_Russian_10.dbf"), 0x00);
    const Outcome check = Norvexdb({"check"}, db.Root());
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_EQ(check.out,
              "notice: M_Russian_10.dbf: version byte 0x00 is not a dBase version (a mapped "
              "table's is not read)\nDB: sound, with 1 notice (see norvexdb check --help)\n");
    const json report = json::parse(Norvexdb({"check", "--json"}, db.Root()).out);
    EXPECT_EQ(report["problems"][0]["kind"], "notice");
    EXPECT_EQ(report["notices"], 1);
    EXPECT_EQ(report["damage"], 0);
    EXPECT_EQ(Norvexdb({"check", "--strict"}, db.Root()).status, 1);
    EXPECT_EQ(Norvexdb({"compact"}, db.Root()).status, 0);
}

TEST_F(Norvex, CompactUndoesAnInterruptedChangeFirst) {
    const DemoFolder db;
    db.LeaveInterruptedChange();
    const Outcome run = Norvexdb({"compact"}, db.Root());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("undid a change that a crash had interrupted"), std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(layout::JournalPath(db.Path("DB"))));
}

// The first Link record of set M that shows no translation.
uint32_t FirstUntranslated(const DemoFolder& db) {
    const auto records = db.ShownRecords(0);
    const auto untranslated = std::find_if(records.begin(), records.end(),
                                           [](const auto& r) { return r.russian.empty(); });
    if (untranslated == records.end()) {
        throw std::runtime_error("the demo set M translates every record");
    }
    return static_cast<uint32_t>(untranslated - records.begin()) + 1;
}

// Export to a file, edit one unit there as another tool would, and import it back: the dry run
// shows exactly that change and writes nothing, the import stores exactly that record.
TEST_F(Norvex, ExportEditAndImportChangeExactlyTheEditedRecord) {
    const DemoFolder db;
    const std::string file = db.Path("m.csv");
    const Outcome exported =
        Norvexdb({"export", "--set", "m", "--format", "csv", "-o", file}, db.Root());
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_FALSE(std::filesystem::exists(file + ".part"));
    std::string units = Contents(file);
    EXPECT_EQ(units.rfind("id,translated,checked,bookmarked,source,target,comment\r\n", 0), 0u);

    const auto before = db.ShownRecords(0);
    const uint32_t edited = FirstUntranslated(db);
    // A unit without its source finds its record by the id alone.
    std::ofstream(db.Path("edit.csv")) << "id,source,target\r\n" << edited << ",,Новый перевод\r\n";
    const auto files = FilesOf(db.Path("DB"));
    const Outcome dry = Norvexdb({"import", "--set", "M", "--dry-run", "edit.csv"}, db.Root());
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(dry.out, "record " + std::to_string(edited) +
                           ": \"\" -> \"Новый перевод\"\nwould change: units 1, untranslated 0, "
                           "matched 1, unmatched 0, filled 1, replaced 0, skipped 0, not final 0, "
                           "refused 0\n");
    EXPECT_EQ(FilesOf(db.Path("DB")), files);

    const Outcome run = Norvexdb({"import", "--set", "M", "--json", "edit.csv"}, db.Root());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(json::parse(run.out)["counts"]["filled"], 1);
    const auto after = db.ShownRecords(0);
    for (size_t i = 0; i < after.size(); ++i) {
        const std::string expected =
            i + 1 == edited ? *cp1251::FromUtf8("Новый перевод") : before[i].russian;
        EXPECT_EQ(after[i].russian, expected) << i + 1;
    }
    EXPECT_EQ(Norvexdb({"check"}, db.Root()).status, 0);
}

TEST_F(Norvex, ImportRefusesWhileTheEditorRunsAndReportsWhatCodePage1251CannotHold) {
    const DemoFolder db;
    std::ofstream(db.Path("units.csv")) << "id,source,target\r\n2,x,Перевод 中文\r\n";
    const auto files = FilesOf(db.Path("DB"));
    {
        const RunningEditor editor(db);
        const Outcome run = Norvexdb({"import", "--set", "M", "units.csv"}, db.Root());
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("the editor (process "), std::string::npos) << run.err;
        EXPECT_EQ(Norvexdb({"import", "--set", "M", "--dry-run", "units.csv"}, db.Root()).status, 1)
            << "a dry run only reads";
    }
    const Outcome refused = Norvexdb({"import", "--set", "M", "units.csv"}, db.Root());
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("unit 2 not stored: not code page 1251"), std::string::npos)
        << refused.err;
    EXPECT_NE(refused.out.find("refused 1"), std::string::npos) << refused.out;
    EXPECT_EQ(FilesOf(db.Path("DB")), files);
}

// A failed export leaves the file it was to replace as it was, and no partial file.
TEST_F(Norvex, AFailedExportLeavesTheOldFile) {
    const DemoFolder db;
    std::filesystem::remove(db.Path("DB/U_English_10.dbf"));
    std::ofstream(db.Path("u.tmx")) << "old";
    const Outcome run =
        Norvexdb({"export", "--set", "U", "--format", "tmx", "-o", "u.tmx"}, db.Root());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("U_English_10"), std::string::npos) << run.err;
    EXPECT_EQ(Contents(db.Path("u.tmx")), "old");
    EXPECT_FALSE(std::filesystem::exists(db.Path("u.tmx.part")));
}

TEST_F(Norvex, TheDictionaryExportsAsATermBase) {
    const DemoFolder db;
    const Outcome tbx = Norvexdb({"export-dictionary", "--format", "TBX"}, db.Root());
    ASSERT_EQ(tbx.status, 0) << tbx.err;
    EXPECT_NE(tbx.out.find("<termEntry"), std::string::npos);
    const Outcome tsv = Norvexdb({"export-dictionary", "--format", "tsv"}, db.Root());
    EXPECT_EQ(tsv.out.rfind("source\ttarget\r\n", 0), 0u);
}

// qa: a record ticked translated without a translation is a finding (status 1), one line of seven
// tab-separated fields; --json and --summary shape the report; an unknown check is a usage error.
TEST_F(Norvex, QaReportsFindingsLineByLine) {
    const DemoFolder db;
    const uint32_t record = FirstUntranslated(db);
    table_file::SetFieldUInt(db.Path("DB/M_Link_10.dbf"), record, layout::kLinkFlags,
                             layout::kFlagTranslated);
    const Outcome text = Norvexdb({"qa", "--set", "M", "--check", "state"}, db.Root());
    EXPECT_EQ(text.status, 1) << text.err;
    const std::string line = "M\t" + std::to_string(record) + "\tstate\t";
    const size_t at = text.out.find(line);
    ASSERT_NE(at, std::string::npos) << text.out;
    const std::string found = text.out.substr(at, text.out.find('\n', at) - at);
    EXPECT_EQ(std::count(found.begin(), found.end(), '\t'), 6) << found;
    EXPECT_NE(found.find("ticked translated, but the translation is empty"), std::string::npos);

    const Outcome report = Norvexdb({"qa", "--set", "M", "--check", "state", "--json"}, db.Root());
    EXPECT_EQ(report.status, 1);
    EXPECT_EQ(json::parse(report.out)["findings"].size(),
              static_cast<size_t>(std::count(text.out.begin(), text.out.end(), '\n')));

    const Outcome summary = Norvexdb({"qa", "--check", "state", "--summary"}, db.Root());
    EXPECT_NE(summary.out.find("# set M"), std::string::npos) << summary.out;

    const Outcome unknown = Norvexdb({"qa", "--check", "grammar"}, db.Root());
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("grammar"), std::string::npos) << unknown.err;
}

// What bash completes for the words typed so far, with the script norvexdb makes, in folder:
// the words offered, separated by '|'.
std::string Completions(const std::string& typed, const std::string& folder) {
    const TempDir dir;
    std::ofstream(dir.File("norvexdb.bash")) << Norvexdb({"completion"}).out;
    std::ofstream(dir.File("complete.sh")) << "source " << Quoted(dir.File("norvexdb.bash")) << "\n"
                                           << "cd " << Quoted(folder) << "\n"
                                           << "COMP_WORDS=(" << typed << ")\n"
                                           << "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                                           << "_norvexdb\n"
                                           << "(IFS='|'; echo \"${COMPREPLY[*]}\")\n";
    std::system(
        ("bash " + Quoted(dir.File("complete.sh")) + " >" + Quoted(dir.File("out"))).c_str());
    std::string words = Contents(dir.File("out"));
    return words.substr(0, words.find('\n'));
}

TEST_F(Norvex, TheCompletionScriptKnowsCommandsOptionsValuesAndFiles) {
    const TempDir folder;
    for (const char* file : {"m.po", "m.xlf", "report.html", "my notes.po"}) {
        std::ofstream(folder.File(file)) << "";
    }
    std::filesystem::create_directory(folder.File("work"));
    const struct {
        const char* typed;
        const char* completed;
    } cases[] = {
        {"norvexdb c", "check|compact|completion"},
        {"norvexdb ''",
         "info|check|stats|find|compact|export|export-dictionary|import|qa|completion"},
        {"norvexdb --db /tmp st", "stats"},
        {"norvexdb --db ''", "work"},
        {"norvexdb --db = w", "work"},  // --db=w, as bash splits it
        // options of the command and the program's own
        {"norvexdb find --s", "--set"},
        {"norvexdb compact --d", "--dry-run|--db"},
        // fixed values, in any command that has the option
        {"norvexdb find --set ''", "M|U|V"},
        {"norvexdb export --set ''", "M|U|V"},
        {"norvexdb export --set = ''", "M|U|V"},
        {"norvexdb export --format ''", "tmx|xliff|xliff2|po|csv|tsv"},
        {"norvexdb export-dictionary --format t", "tbx|tsv"},
        {"norvexdb find --in t", "translation"},
        {"norvexdb export --only u", "untranslated"},
        {"norvexdb find --color a", "auto|always"},
        // check names, each item of the list
        {"norvexdb qa --check t", "twins|terminology"},
        {"norvexdb qa --check state,nu", "state,numbers"},
        {"norvexdb qa --check state,numbers,p",
         "state,numbers,placeholders|state,numbers,punctuation"},
        // file names where a file is expected (one each: the file system gives them in no order)
        {"norvexdb import --set M m.p", "m.po"},
        {"norvexdb import --set M my", "my notes.po"},
        {"norvexdb import --set M --dry-run m.x", "m.xlf"},
        {"norvexdb export --set M --format po -o m.x", "m.xlf"},
        {"norvexdb export --set M --format po --output r", "report.html"},
        {"norvexdb qa --html r", "report.html"},
        // a flag takes no value: the next word completes as any other
        {"norvexdb compact --dry-run --s", "--set"},
        {"norvexdb stats --json --set ''", "M|U|V"},
        {"norvexdb compact --dry-run ''",
         "--help|-h|--help-all|--set|--dry-run|--no-backup|--json|--wait|--db|--version"},
        // nothing to offer for a text or a number
        {"norvexdb find ''", ""},
        {"norvexdb find --set M R", ""},
        {"norvexdb check --max-problems ''", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Completions(c.typed, folder.Path().string()), c.completed) << c.typed;
    }
}

// The long options of every command and of the program, as --help-all names them.
std::set<std::string> LongOptions() {
    const std::string help = Norvexdb({"--help-all"}).out;
    std::set<std::string> options;
    for (size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
        const size_t end = help.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", at + 2);
        std::string option = help.substr(at, end - at);
        option.erase(option.find_last_not_of('-') + 1);
        if (option.size() > 2) {
            options.insert(option);
        }
    }
    return options;
}

// The manual page is read by man without a warning, gives the whatis line, and names every
// command and option.
TEST_F(Norvex, TheManualPageDescribesEveryCommandAndOption) {
    const TempDir dir;
    const std::string page = Quoted(NORVEXDB_MAN_PAGE);
    ASSERT_EQ(std::system(("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l " + page + " >" +
                           Quoted(dir.File("page")) + " 2>" + Quoted(dir.File("warnings")))
                              .c_str()),
              0);
    EXPECT_EQ(Contents(dir.File("warnings")), "");
    EXPECT_NE(Contents(dir.File("page")).find("EXAMPLES"), std::string::npos);
    ASSERT_EQ(std::system(("lexgrog " + page + " >" + Quoted(dir.File("whatis"))).c_str()), 0);
    EXPECT_NE(Contents(dir.File("whatis")).find("norvexdb - "), std::string::npos);

    const std::string source = Contents(NORVEXDB_MAN_PAGE);
    const auto roff = [](std::string text) {
        std::string escaped;
        for (const char c : text) {
            escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        }
        return escaped;
    };
    for (const char* command : {"info", "check", "stats", "find", "compact", "export",
                                "export-dictionary", "import", "qa", "completion"}) {
        EXPECT_NE(source.find(".SS \"" + roff(command)), std::string::npos) << command;
    }
    const std::set<std::string> options = LongOptions();
    EXPECT_GT(options.size(), 20u);
    for (const std::string& option : options) {
        EXPECT_NE(source.find(roff(option)), std::string::npos) << option;
    }
}

}  // namespace
