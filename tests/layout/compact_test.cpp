// Compact over stores with and without released blocks, and with its writes failing or the
// process dying at each of its steps: afterwards the database holds its old or its new files,
// whole, and shows every text as before.
#include "layout/compact.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "dbf/bytes.h"
#include "dbf/file_system.h"
#include "layout/db_layout.h"
#include "layout/integrity.h"
#include "tests/support/demo_folder.h"
#include "tests/support/open_database.h"
#include "tests/support/table_file.h"
#include "tools/dbfwrite/dbf_writer.h"

namespace {

using namespace layout;

constexpr int kAllSets[] = {0, 1, 2};

std::vector<int> AllSets() {
    return {std::begin(kAllSets), std::end(kAllSets)};
}

std::string LinkDbf(int set) {
    return kTableSets[set].link.dbf;
}

std::string LinkDbv(int set) {
    return kTableSets[set].link.dbv;
}

// Everything the window shows of a set, record by record, as one comparable value.
using Shown = std::vector<std::tuple<std::string, std::string, std::string, uint32_t, uint32_t,
                                     uint32_t, uint32_t, uint32_t>>;

Shown ShownOf(const DemoFolder& db, int set) {
    Shown shown;
    for (const LinkRecordView& v : db.ShownRecords(set)) {
        shown.emplace_back(v.english, v.russian, v.comment, v.source, v.target, v.block, v.flags,
                           v.timestamp);
    }
    return shown;
}

// The files of the database folder and their bytes; the lock file, which a writer makes and
// whose counter moves with every change, aside.
std::map<std::string, std::vector<uint8_t>> FilesOf(const std::string& folder) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path() != LockFilePath(folder)) {
            files[entry.path().filename().string()] = ReadWholeFile(entry.path().string());
        }
    }
    return files;
}

std::string Describe(const IntegrityReport& report) {
    std::string text;
    for (const Problem& p : report.problems) {
        text += p.file + " " + std::to_string(p.record) + " " + p.field + ": " + p.message + "\n";
    }
    return text;
}

// The bytes of the Link table in which two files may differ: the "TEXT" and "COMMENT" fields of
// every record.
std::set<size_t> TextOffsetBytes(const DemoFolder& db, int set) {
    CDbfTable link;
    const std::string path = db.Path(LinkDbf(set));
    EXPECT_TRUE(link.Open(path.c_str(), nullptr, modeFile, modeNone));
    std::set<size_t> bytes;
    for (uint32_t n = 1; n <= link.GetRecordCount(); ++n) {
        for (const char* name : {kLinkText, kLinkComment}) {
            const CDbfField* field = link.FindField(name);
            const size_t start = link.GetHeaderLength() + size_t{n - 1} * link.GetRecordLength() +
                                 field->GetOffset();
            for (size_t i = 0; i < field->GetLength(); ++i) {
                bytes.insert(start + i);
            }
        }
    }
    return bytes;
}

struct StoreCase {
    const char* name;
    uint32_t records;  // 0: the built-in texts
    std::vector<int> sets;
    // Edits before compact: set, step, rounds.
    std::vector<std::tuple<int, uint32_t, int>> edits;
};

const StoreCase kStoreCases[] = {
    {"NothingReleased", 0, AllSets(), {}},
    {"SomeTextsReplaced", 0, AllSets(), {{0, 3, 2}, {2, 5, 1}}},
    {"FullOfReleasedBlocks", 2000, AllSets(), {{0, 1, 4}, {1, 1, 3}, {2, 2, 5}}},
    {"OnlyTheSetsChosen", 2000, {0, 2}, {{0, 4, 2}, {1, 4, 2}, {2, 4, 2}}},
    {"OneRecordReplacedOften", 0, {0}, {{0, 1000000, 5}}},
};

class CompactStores : public testing::TestWithParam<StoreCase> {};

TEST_P(CompactStores, KeepEveryShownTextAndChangeOnlyTheOffsets) {
    const StoreCase& c = GetParam();
    const DemoFolder db(c.records);
    for (const auto& [set, step, rounds] : c.edits) {
        db.EditTexts(set, step, rounds);
    }
    std::vector<Shown> before;
    for (const int set : kAllSets) {
        before.push_back(ShownOf(db, set));
    }
    const auto filesBefore = FilesOf(db.Path("DB"));

    const CompactReport report = CompactAt(db.Root(), c.sets);
    ASSERT_FALSE(report.error) << report.error.Describe();
    ASSERT_TRUE(report.problems.IsSound()) << Describe(report.problems);
    ASSERT_EQ(report.sets.size(), c.sets.size());

    const auto filesAfter = FilesOf(db.Path("DB"));
    for (const SetCompaction& done : report.sets) {
        const int set = done.set;
        const std::string dbf = FileName(LinkDbf(set));
        const std::string dbv = FileName(LinkDbv(set));
        const std::vector<uint8_t>& oldStore = filesBefore.at(dbv);
        const std::vector<uint8_t>& newStore = filesAfter.at(dbv);
        EXPECT_EQ(done.bytesBefore, oldStore.size());
        EXPECT_EQ(done.bytesAfter, newStore.size());
        const bool released = LoadU32(oldStore.data() + 4) != 0;
        EXPECT_EQ(done.rewritten, released) << dbv;
        if (!done.rewritten) {
            EXPECT_EQ(newStore, oldStore);
            EXPECT_EQ(filesAfter.at(dbf), filesBefore.at(dbf));
            EXPECT_FALSE(filesAfter.count(dbv + ".bak"));
            continue;
        }
        EXPECT_LT(newStore.size(), oldStore.size());
        EXPECT_EQ(LoadU32(newStore.data()), LoadU32(oldStore.data())) << "header word 0";
        EXPECT_EQ(LoadU32(newStore.data() + 4), 0u) << "the released-block chain";
        EXPECT_EQ(filesAfter.at(dbv + ".bak"), oldStore);
        EXPECT_EQ(filesAfter.at(dbf + ".bak"), filesBefore.at(dbf));
        const std::vector<uint8_t>& oldTable = filesBefore.at(dbf);
        const std::vector<uint8_t>& newTable = filesAfter.at(dbf);
        ASSERT_EQ(newTable.size(), oldTable.size());
        const std::set<size_t> offsets = TextOffsetBytes(db, set);
        for (size_t i = 0; i < oldTable.size(); ++i) {
            if (oldTable[i] != newTable[i]) {
                ASSERT_TRUE(offsets.count(i)) << dbf << " changed at byte " << i;
            }
        }
    }
    for (const int set : kAllSets) {
        EXPECT_EQ(ShownOf(db, set), before[set]) << "set " << set;
        if (std::find(c.sets.begin(), c.sets.end(), set) == c.sets.end()) {
            const std::string dbv = FileName(LinkDbv(set));
            EXPECT_EQ(filesAfter.at(dbv), filesBefore.at(dbv)) << "a set not chosen changed";
        }
    }
    for (const auto& [name, bytes] : filesAfter) {
        EXPECT_TRUE(filesBefore.count(name) || name.ends_with(".bak")) << name << " left behind";
    }
    const IntegrityReport check = CheckDatabaseAt(db.Root());
    EXPECT_TRUE(check.IsSound()) << Describe(check);
}

INSTANTIATE_TEST_SUITE_P(Stores, CompactStores, testing::ValuesIn(kStoreCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Compact, ASecondCompactFindsNothingToFree) {
    const DemoFolder db;
    db.EditTexts(0, 2, 3);
    ASSERT_FALSE(CompactAt(db.Root(), {0}).error);
    const auto files = FilesOf(db.Path("DB"));
    const CompactReport again = CompactAt(db.Root(), {0});
    ASSERT_EQ(again.sets.size(), 1u);
    EXPECT_FALSE(again.sets[0].rewritten);
    EXPECT_EQ(again.sets[0].bytesBefore, again.sets[0].bytesAfter);
    EXPECT_EQ(FilesOf(db.Path("DB")), files);
}

TEST(Compact, ADryRunMeasuresAndWritesNothing) {
    const DemoFolder db;
    db.EditTexts(1, 2, 2);
    const auto files = FilesOf(db.Path("DB"));
    const CompactReport report = CompactAt(db.Root(), {1}, {true, true, {}});
    ASSERT_FALSE(report.error);
    ASSERT_EQ(report.sets.size(), 1u);
    EXPECT_FALSE(report.sets[0].rewritten);
    EXPECT_LT(report.sets[0].bytesAfter, report.sets[0].bytesBefore);
    EXPECT_EQ(FilesOf(db.Path("DB")), files);

    const CompactReport done = CompactAt(db.Root(), {1});
    EXPECT_EQ(done.sets[0].bytesAfter, report.sets[0].bytesAfter);
}

TEST(Compact, WithoutBackupTheOldFilesGo) {
    const DemoFolder db;
    db.EditTexts(0, 2, 2);
    ASSERT_FALSE(CompactAt(db.Root(), {0}, {false, false, {}}).error);
    for (const auto& [name, bytes] : FilesOf(db.Path("DB"))) {
        EXPECT_FALSE(name.ends_with(".bak")) << name;
    }
}

TEST(Compact, LeavesASetWithDamagedLinkFilesAloneAndCompactsTheOthers) {
    const DemoFolder db;
    db.EditTexts(0, 2, 2);
    db.EditTexts(1, 2, 2);
    table_file::SetFieldUInt(db.Path(LinkDbf(1)), 3, kLinkLinkTo, 0);
    const auto files = FilesOf(db.Path("DB"));
    const CompactReport report = CompactAt(db.Root(), AllSets());
    ASSERT_FALSE(report.error) << report.error.Describe();
    ASSERT_TRUE(report.problems.IsSound()) << Describe(report.problems);
    ASSERT_EQ(report.sets.size(), 3u);
    EXPECT_TRUE(report.sets[0].rewritten);
    EXPECT_TRUE(report.sets[1].IsRefused());
    EXPECT_FALSE(report.sets[1].rewritten);
    ASSERT_EQ(report.sets[1].damage.problems.size(), 1u) << Describe(report.sets[1].damage);
    EXPECT_EQ(report.sets[1].damage.problems[0].file, "U_Link_10.dbf");
    EXPECT_EQ(report.sets[1].damage.problems[0].record, 3u);
    EXPECT_FALSE(report.sets[2].IsRefused());
    const auto after = FilesOf(db.Path("DB"));
    for (const std::string& file : {LinkDbf(1), LinkDbv(1)}) {
        EXPECT_EQ(after.at(FileName(file)), files.at(FileName(file))) << file;
        EXPECT_FALSE(after.count(FileName(file) + ".bak")) << file;
    }
    EXPECT_NE(after.at(FileName(LinkDbv(0))), files.at(FileName(LinkDbv(0))));
}

TEST(Compact, RefusesWhileAnotherProgramHasTheDatabaseOpenForWriting) {
    const DemoFolder db;
    db.EditTexts(2, 2, 2);
    const auto files = FilesOf(db.Path("DB"));
    const std::unique_ptr<Database> editor = OpenDatabase(db.Root(), Access::write);
    DatabaseOptions options;
    options.access = Access::write;
    OpenError error;
    EXPECT_FALSE(Database::Open(db.Root(), options, error));
    EXPECT_EQ(error.kind, OpenError::Kind::busy);
    EXPECT_NE(error.reason.find("a test (process "), std::string::npos) << error.reason;
    EXPECT_EQ(FilesOf(db.Path("DB")), files);
}

TEST(Compact, FirstUndoesAnInterruptedChange) {
    const DemoFolder db;
    db.EditTexts(0, 2, 2);
    db.LeaveInterruptedChange();
    const std::unique_ptr<Database> database = OpenDatabase(db.Root(), Access::write);
    EXPECT_TRUE(database->Recovered().change);
    EXPECT_FALSE(HasInterruptedChange(db.Path("DB")));
    const CompactReport report = Compact(*database, {0});
    EXPECT_FALSE(report.error) << report.error.Describe();
    EXPECT_TRUE(report.sets.at(0).rewritten);
}

// A marker that reads whole, its CRC fitting, with the replacement lines given.
void WriteMarker(const std::string& folder, const std::string& lines) {
    const std::string text = "norvexdb compact 2\n" + lines;
    char crc[32];
    std::snprintf(
        crc, sizeof crc, "crc32 %08lx\n",
        ::crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
    const std::string marker = text + crc;
    ASSERT_TRUE(WriteWholeFile(CompactMarkerPath(folder),
                               std::vector<uint8_t>(marker.begin(), marker.end())));
}

TEST(Compact, AMarkerThatDoesNotFitTheFilesIsNotCarriedOut) {
    const auto line = [](const std::string& target, const std::string& backup, uint64_t size) {
        return target + "\t" + target + ".new\t" + backup + "\t" + std::to_string(size) + "\n";
    };
    const struct {
        const char* what;
        std::function<std::string(const DemoFolder&)> lines;  // after the .new files are made
    } cases[] = {
        {"a table that is no Link file",
         [&](const DemoFolder& db) {
             std::filesystem::copy(db.Path("DB/M_English_10.dbf"),
                                   db.Path("DB/M_English_10.dbf.new"));
             return line("M_English_10.dbf", "",
                         std::filesystem::file_size(db.Path("DB/M_English_10.dbf")));
         }},
        {"a new file cut short after the marker stood",
         [&](const DemoFolder& db) {
             return line("M_Link_10.dbv", "M_Link_10.dbv.bak",
                         std::filesystem::file_size(db.Path("DB/M_Link_10.dbv.new")) + 8) +
                    line("M_Link_10.dbf", "M_Link_10.dbf.bak",
                         std::filesystem::file_size(db.Path("DB/M_Link_10.dbf.new")));
         }},
        {"one of the two files of a set",
         [&](const DemoFolder& db) {
             return line("M_Link_10.dbv", "",
                         std::filesystem::file_size(db.Path("DB/M_Link_10.dbv.new")));
         }},
        {"a backup named after another file",
         [&](const DemoFolder& db) {
             return line("M_Link_10.dbv", "M_Link_10.dbf",
                         std::filesystem::file_size(db.Path("DB/M_Link_10.dbv.new"))) +
                    line("M_Link_10.dbf", "",
                         std::filesystem::file_size(db.Path("DB/M_Link_10.dbf.new")));
         }},
    };
    for (const auto& c : cases) {
        const DemoFolder db;
        for (const char* file : {"DB/M_Link_10.dbv", "DB/M_Link_10.dbf"}) {
            std::filesystem::copy(db.Path(file), db.Path(std::string(file) + ".new"));
        }
        WriteMarker(db.Path("DB"), c.lines(db));
        const auto files = FilesOf(db.Path("DB"));
        bool finished = true;
        const WriteError error = FinishInterruptedCompact(db.Path("DB"), finished);
        EXPECT_EQ(error.error, EBADMSG) << c.what;
        EXPECT_FALSE(finished) << c.what;
        EXPECT_EQ(FilesOf(db.Path("DB")), files) << c.what << ": nothing is renamed";
    }
}

TEST(Compact, AMarkerThatDoesNotReadWholeKeepsTheDatabaseShut) {
    const DemoFolder db;
    ASSERT_TRUE(WriteWholeFile(CompactMarkerPath(db.Path("DB")), {'x'}));
    const auto files = FilesOf(db.Path("DB"));
    DatabaseOptions options;
    options.access = Access::write;
    OpenError error;
    EXPECT_FALSE(Database::Open(db.Root(), options, error));
    EXPECT_EQ(error.kind, OpenError::Kind::compactPending);
    EXPECT_EQ(error.file, CompactMarkerPath(db.Path("DB")));
    EXPECT_EQ(FilesOf(db.Path("DB")), files);
}

// A file system that records every call that changes something, and fails or ends the process
// at a chosen one of them (counted from 1; 0: none).
class StepFileSystem : public FileSystem {
public:
    enum class AtStep { fail, die };

    StepFileSystem(size_t step, AtStep what) : m_nStep(step), m_what(what) {
        m_pPrevious = FileSystem::Replace(this);
    }
    ~StepFileSystem() override { FileSystem::Replace(m_pPrevious); }

    const std::vector<std::string>& Calls() const { return m_calls; }

    int Open(const char* path, int flags, mode_t mode) override {
        if ((flags & (O_WRONLY | O_RDWR | O_CREAT)) != 0 && Stop("open " + Name(path))) {
            return -1;
        }
        return FileSystem::Open(path, flags, mode);
    }
    ssize_t Write(int fd, const void* data, size_t count) override {
        return Stop("write") ? -1 : FileSystem::Write(fd, data, count);
    }
    ssize_t WriteAt(int fd, const void* data, size_t count, uint64_t position) override {
        return Stop("write") ? -1 : FileSystem::WriteAt(fd, data, count, position);
    }
    int Flush(int fd) override { return Stop("flush") ? -1 : FileSystem::Flush(fd); }
    int Truncate(int fd, uint64_t size) override {
        return Stop("truncate") ? -1 : FileSystem::Truncate(fd, size);
    }
    int Rename(const char* from, const char* to) override {
        return Stop("rename " + Name(from) + " " + Name(to)) ? -1 : FileSystem::Rename(from, to);
    }
    int Remove(const char* path) override {
        return Stop("remove " + Name(path)) ? -1 : FileSystem::Remove(path);
    }
    int FlushFolder(const char* path) override {
        return Stop("flush folder") ? -1 : FileSystem::FlushFolder(path);
    }

private:
    static std::string Name(const char* path) {
        return std::filesystem::path(path).filename().string();
    }
    // Records the call; true when it must fail. A dying process ends before the call.
    bool Stop(const std::string& call) {
        m_calls.push_back(call);
        if (m_calls.size() != m_nStep) {
            return false;
        }
        if (m_what == AtStep::die) {
            ::_exit(kDied);
        }
        errno = EIO;
        return true;
    }

    static constexpr int kDied = 77;
    size_t m_nStep;
    AtStep m_what;
    FileSystem* m_pPrevious;
    std::vector<std::string> m_calls;
};

// A database of three sets full of released blocks, its files before a compact and after one.
class CompactSteps : public testing::Test {
protected:
    void SetUp() override {
        m_template.EditTexts(0, 2, 3);
        m_template.EditTexts(1, 3, 2);
        m_template.EditTexts(2, 1, 2);
        m_before = FilesOf(m_template.Path("DB"));
        for (const int set : kAllSets) {
            m_shown.push_back(ShownOf(m_template, set));
        }
        const DemoFolder reference;
        CopyInto(reference);
        // The steps of the compact itself: the database is opened and closed around them.
        const std::unique_ptr<Database> database = OpenDatabase(reference.Root(), Access::write);
        StepFileSystem recording(0, StepFileSystem::AtStep::fail);
        ASSERT_FALSE(Compact(*database, AllSets()).error);
        m_calls = recording.Calls();
        m_after = FilesOf(reference.Path("DB"));
    }

    // Puts the template's files in place of db's.
    void CopyInto(const DemoFolder& db) const {
        std::filesystem::remove_all(db.Path("DB"));
        std::filesystem::copy(m_template.Path("DB"), db.Path("DB"));
    }

    // After the next start has finished what was interrupted: the old files or the new ones,
    // all of them, showing every text as before, and nothing else left behind.
    void ExpectOldOrNewWhole(const DemoFolder& db, size_t step) {
        bool finished = false;
        const WriteError error = FinishInterruptedCompact(db.Path("DB"), finished);
        ASSERT_FALSE(error) << "step " << step << ": " << error.Describe();
        auto files = FilesOf(db.Path("DB"));
        const bool isNew = files == m_after;
        if (!isNew) {
            // Backups of an earlier stage may be left only when the old files stand.
            EXPECT_EQ(files, m_before) << "step " << step << " (" << m_calls[step - 1]
                                       << ") left neither the old nor the new files";
        }
        for (const int set : kAllSets) {
            EXPECT_EQ(ShownOf(db, set), m_shown[set]) << "step " << step << ", set " << set;
        }
        EXPECT_FALSE(HasInterruptedCompact(db.Path("DB")));
    }

    DemoFolder m_template;
    std::map<std::string, std::vector<uint8_t>> m_before;
    std::map<std::string, std::vector<uint8_t>> m_after;
    std::vector<Shown> m_shown;
    std::vector<std::string> m_calls;
};

TEST_F(CompactSteps, MakesTheNewFilesDurableBeforeTheMarkerAndTheMarkerBeforeTheRenames) {
    const auto at = [&](const std::string& call) {
        return std::find(m_calls.begin(), m_calls.end(), call) - m_calls.begin();
    };
    const long marker = at("rename norvexdb.compact.tmp norvexdb.compact");
    ASSERT_LT(marker, static_cast<long>(m_calls.size()));
    EXPECT_EQ(m_calls[marker - 1], "flush") << "the marker's own bytes";
    EXPECT_EQ(m_calls[marker + 1], "flush folder");
    for (const int set : kAllSets) {
        for (const std::string& file : {FileName(LinkDbf(set)), FileName(LinkDbv(set))}) {
            const long opened = at("open " + file + ".new");
            ASSERT_LT(opened, marker) << file;
            const long flushed =
                std::find(m_calls.begin() + opened, m_calls.end(), "flush") - m_calls.begin();
            EXPECT_LT(flushed, marker) << file;
            EXPECT_GT(at("rename " + file + ".new " + file), marker) << file;
            EXPECT_GT(at("rename " + file + " " + file + ".bak"), marker) << file;
        }
    }
    EXPECT_EQ(m_calls.back(), "flush folder");
    EXPECT_EQ(m_calls[m_calls.size() - 2], "remove norvexdb.compact");
    EXPECT_EQ(std::count(m_calls.begin() + marker, m_calls.end(), "flush folder"), 3);
}

TEST_F(CompactSteps, AFailedStepLeavesTheOldOrTheNewDatabaseWhole) {
    for (size_t step = 1; step <= m_calls.size(); ++step) {
        const DemoFolder db;
        CopyInto(db);
        CompactReport report;
        {
            const std::unique_ptr<Database> database = OpenDatabase(db.Root(), Access::write);
            StepFileSystem failing(step, StepFileSystem::AtStep::fail);
            report = Compact(*database, AllSets());
        }
        ASSERT_TRUE(report.error) << "step " << step << " (" << m_calls[step - 1] << ") failed "
                                  << "unseen";
        EXPECT_EQ(report.error.error, EIO);
        if (!report.error.undoPending) {
            EXPECT_EQ(FilesOf(db.Path("DB")), m_before) << "step " << step;
        }
        ExpectOldOrNewWhole(db, step);
    }
}

TEST_F(CompactSteps, ACrashAtAnyStepLeavesTheOldOrTheNewDatabaseWhole) {
    for (size_t step = 1; step <= m_calls.size(); ++step) {
        const DemoFolder db;
        CopyInto(db);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::unique_ptr<Database> database = OpenDatabase(db.Root(), Access::write);
            StepFileSystem dying(step, StepFileSystem::AtStep::die);
            ::_exit(Compact(*database, AllSets()).error ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 77)
            << "step " << step << " was not reached";
        ExpectOldOrNewWhole(db, step);
    }
}

}  // namespace
