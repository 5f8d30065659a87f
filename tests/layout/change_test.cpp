// The rollback journal: the order of a change's writes and flushes, every state a crash or a
// power cut could leave the files in, every failing call, damaged journals, and a real full
// disk.
#include "layout/change.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "codepage/cp1251.h"
#include "layout/link_writes.h"
#include "layout/twin_links.h"
#include "tests/layout/opened_set.h"
#include "tests/support/recording_file_system.h"
#include "tests/support/test_database.h"

namespace {

constexpr uint32_t kStamp = 0x5A8F6000;
const std::string kFolder = layout::kDbFolder;
const std::string kJournal = layout::JournalPath(kFolder);

// One change of each kind the program makes, on set M of NumberedTableSet(4).
struct ChangeCase {
    const char* name;
    std::function<layout::WriteError(OpenedSet&)> make;
};

const ChangeCase kChanges[] = {
    {"replacing a translation",
     [](OpenedSet& set) {
         const std::string text = cp1251::FromUtf8Literal("Новый перевод");
         return layout::StoreText(*set.link, 2, layout::kLinkText, text.c_str(),
                                  layout::StoredLength(text), kStamp);
     }},
    {"clearing a comment",
     [](OpenedSet& set) {
         return layout::StoreText(*set.link, 3, layout::kLinkComment, "", 0, kStamp);
     }},
    {"ticking a state",
     [](OpenedSet& set) {
         return layout::SetStateFlags(*set.link, 1, layout::kFlagChecked, kStamp);
     }},
    {"exchanging twins",
     [](OpenedSet& set) { return layout::ExchangeTwins(*set.link, *set.mapper, 1, 4); }},
    {"writing the headers back",
     [](OpenedSet& set) {
         set.link->SetCurrentRecord(3);
         return layout::WriteHeaders({set.russian, set.link, set.mapper});
     }},
};

void PrintTo(const ChangeCase& change, std::ostream* out) {
    *out << change.name;
}

class Changes : public ::testing::TestWithParam<ChangeCase> {
protected:
    void SetUp() override { WriteDatabase(); }

    void WriteDatabase() {
        std::filesystem::remove(kJournal);
        m_db.WriteTableSet(0, NumberedTableSet(4));
    }

    struct Outcome {
        layout::WriteError error;
        FolderImage after;
        std::vector<FileOperation> operations;
    };
    // Runs the change on the tables as the program opens them, recording its calls, of which
    // the failAt-th (from 0) fails with error when asked. The files are read back while the
    // tables are still open, before closing them writes their headers.
    Outcome Run(size_t failAt = SIZE_MAX, int error = 0) {
        OpenedSet set;
        EXPECT_TRUE(set.IsOpen());
        RecordingFileSystem recorder;
        recorder.FailAt(failAt, error);
        const layout::WriteError result = GetParam().make(set);
        return {result, ReadFolder(kFolder), recorder.Operations()};
    }

    TestDatabase m_db;
};

// The folder's files but its journal, which stays between changes holding none.
FolderImage WithoutJournal(FolderImage image) {
    image.erase("norvexdb.journal");
    return image;
}

// Undoes the change the journal holds, as the next start does, and expects the folder as it
// was before the change, but the headers of the tables, which closing them afterwards wrote.
void ExpectUndoneTo(const FolderImage& before) {
    bool undone = false;
    EXPECT_FALSE(layout::RollBackInterruptedChange(kFolder, undone));
    EXPECT_TRUE(undone);
    FolderImage after = ReadFolder(kFolder);
    for (const char* name : {"M_Link_10.dbf", "M_Russian_10.dbf", "M_Mapper_10.dbf"}) {
        std::copy_n(before.at(name).begin(), 32, after.at(name).begin());
    }
    EXPECT_EQ(after, before);
}

size_t IndexOf(const std::vector<FileOperation>& operations, FileOperation::Kind kind,
               const std::string& path, bool last = false) {
    size_t found = SIZE_MAX;
    for (size_t i = 0; i < operations.size(); ++i) {
        if (operations[i].kind == kind && operations[i].path == path) {
            found = i;
            if (!last) {
                break;
            }
        }
    }
    return found;
}

TEST_P(Changes, TheJournalIsDurableBeforeTheFilesChangeAndEmptiedOnlyOnceTheyAreDurable) {
    const Outcome outcome = Run();
    ASSERT_FALSE(outcome.error);
    const std::vector<FileOperation>& operations = outcome.operations;

    size_t firstData = SIZE_MAX;
    size_t lastData = 0;
    size_t lastDataFlush = 0;
    for (size_t i = 0; i < operations.size(); ++i) {
        if (operations[i].path == kJournal || operations[i].path == kFolder) {
            continue;
        }
        if (operations[i].kind == FileOperation::kWrite) {
            firstData = std::min(firstData, i);
            lastData = i;
        }
        if (operations[i].kind == FileOperation::kFlush) {
            lastDataFlush = i;
        }
    }
    const size_t journalWritten = IndexOf(operations, FileOperation::kWrite, kJournal);
    const size_t journalFlushed = IndexOf(operations, FileOperation::kFlush, kJournal);
    const size_t nameFlushed = IndexOf(operations, FileOperation::kFlushFolder, kFolder);
    const size_t emptied = IndexOf(operations, FileOperation::kWrite, kJournal, true);
    const size_t emptyFlushed = IndexOf(operations, FileOperation::kFlush, kJournal, true);
    ASSERT_NE(firstData, SIZE_MAX);
    ASSERT_EQ(operations.at(0).kind, FileOperation::kOpen);  // the journal, made new
    EXPECT_TRUE(operations[0].created);
    EXPECT_LT(nameFlushed, firstData);
    EXPECT_LT(journalWritten, journalFlushed);
    EXPECT_LT(journalFlushed, firstData);
    EXPECT_LT(lastData, lastDataFlush);
    EXPECT_LT(lastDataFlush, emptied);
    EXPECT_EQ(operations[emptied].bytes, std::vector<uint8_t>(8, 0));  // the magic zeroed
    EXPECT_LT(emptied, emptyFlushed);
    EXPECT_FALSE(layout::HasInterruptedChange(kFolder));
    EXPECT_FALSE(layout::RemoveIdleJournal(kFolder));
    EXPECT_FALSE(std::filesystem::exists(kJournal));
}

TEST_P(Changes, ALaterChangeReusesTheJournalWithoutFlushingTheFolder) {
    ASSERT_FALSE(Run().error);
    const Outcome outcome = Run();
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(IndexOf(outcome.operations, FileOperation::kOpen, kJournal), SIZE_MAX);
    EXPECT_EQ(IndexOf(outcome.operations, FileOperation::kFlushFolder, kFolder), SIZE_MAX);
}

TEST_P(Changes, EveryCrashLeavesTheFilesAsTheyWereBeforeOrAfterTheChange) {
    const FolderImage before = ReadFolder(kFolder);
    const Outcome outcome = Run();
    ASSERT_FALSE(outcome.error);
    ASSERT_NE(before, outcome.after);

    const std::vector<FolderImage> states = CrashStates(before, outcome.operations);
    size_t rolledBack = 0;
    for (const FolderImage& state : states) {
        WriteFolder(kFolder, state);
        bool undone = false;
        ASSERT_FALSE(layout::RollBackInterruptedChange(kFolder, undone));
        const FolderImage recovered = ReadFolder(kFolder);
        EXPECT_TRUE(recovered == before || recovered == WithoutJournal(outcome.after))
            << "a crash state of " << state.size() << " files";
        rolledBack += undone ? 1 : 0;
    }
    EXPECT_GT(rolledBack, 0u);
    RecordProperty("crash_states", static_cast<int>(states.size()));
}

TEST_P(Changes, EveryFailingCallLeavesTheFilesAsTheyWereAndSaysWhichFile) {
    Outcome clean = Run();
    ASSERT_FALSE(clean.error);
    const size_t calls = static_cast<size_t>(std::count_if(
        clean.operations.begin(), clean.operations.end(),
        [](const FileOperation& operation) { return operation.kind != FileOperation::kClose; }));
    for (const int injected : {ENOSPC, EIO}) {
        for (size_t call = 0; call < calls; ++call) {
            SCOPED_TRACE(std::string(GetParam().name) + ", call " + std::to_string(call) + ", " +
                         std::strerror(injected));
            WriteDatabase();
            const FolderImage before = ReadFolder(kFolder);
            Outcome outcome = Run(call, injected);
            ASSERT_TRUE(outcome.error);
            EXPECT_EQ(outcome.error.error, injected);
            EXPECT_FALSE(outcome.error.file.empty());
            EXPECT_FALSE(outcome.error.undoPending);
            EXPECT_EQ(WithoutJournal(outcome.after), before);
            EXPECT_FALSE(layout::HasInterruptedChange(kFolder));
        }
    }
    RecordProperty("failed_calls", static_cast<int>(2 * calls));
}

INSTANTIATE_TEST_SUITE_P(Kinds, Changes, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) {
                             std::string name = info.param.name;
                             std::erase(name, ' ');
                             return name;
                         });

class Journal : public ::testing::Test {
protected:
    void SetUp() override { m_db.WriteTableSet(0, NumberedTableSet(2)); }

    // Makes a real change and leaves its journal behind as a crash after the files changed
    // would: the journal's bytes are kept aside while the change runs and put back after.
    std::string HotJournal() {
        RecordingFileSystem recorder;
        {
            OpenedSet set;
            EXPECT_FALSE(layout::StoreText(*set.link, 1, layout::kLinkText, "x", 2, kStamp));
        }
        for (const FileOperation& operation : recorder.Operations()) {
            if (operation.kind == FileOperation::kWrite && operation.path == kJournal) {
                return std::string(operation.bytes.begin(), operation.bytes.end());
            }
        }
        return {};
    }

    static void WriteJournal(const std::string& bytes) {
        std::ofstream(kJournal, std::ios::binary) << bytes;
    }

    TestDatabase m_db;
};

TEST_F(Journal, AnInterruptedChangeIsUndoneAndBlocksNewChangesUntilThen) {
    const FolderImage before = ReadFolder(kFolder);
    const std::string journal = HotJournal();
    WriteJournal(journal);
    EXPECT_TRUE(layout::HasInterruptedChange(kFolder));
    {
        OpenedSet set;
        const layout::WriteError error = layout::SetFlagBits(*set.link, 2, 1, true);
        EXPECT_EQ(error.error, EBUSY);
        EXPECT_EQ(error.file, kJournal);
    }

    ExpectUndoneTo(before);
    EXPECT_FALSE(layout::HasInterruptedChange(kFolder));
}

TEST_F(Journal, AJournalThatHoldsNoWholeChangeIsRemovedWithoutTouchingAFile) {
    const std::string journal = HotJournal();
    ASSERT_GT(journal.size(), 40u);
    // A name leading outside the folder, under a CRC that fits it.
    std::string outside = journal;
    const size_t name = outside.find("M_Link_10.dbv");
    ASSERT_NE(name, std::string::npos);
    outside.replace(name, 13, "../../x.dbv!!");
    const auto crc = static_cast<uint32_t>(::crc32(
        0L, reinterpret_cast<const Bytef*>(outside.data()), static_cast<uInt>(outside.size() - 4)));
    for (size_t i = 0; i < 4; ++i) {
        outside[outside.size() - 4 + i] = static_cast<char>(crc >> (8 * i));
    }
    const struct {
        const char* what;
        std::string bytes;
    } damaged[] = {
        {"empty", ""},
        {"cut short", journal.substr(0, journal.size() - 5)},
        {"a flipped byte", std::string(journal).replace(20, 1, "\x7F")},
        {"a name outside the folder", outside},
    };
    for (const auto& test : damaged) {
        const FolderImage before = WithoutJournal(ReadFolder(kFolder));
        WriteJournal(test.bytes);
        EXPECT_FALSE(layout::HasInterruptedChange(kFolder)) << test.what;
        bool undone = true;
        EXPECT_FALSE(layout::RollBackInterruptedChange(kFolder, undone)) << test.what;
        EXPECT_FALSE(undone) << test.what;
        EXPECT_EQ(ReadFolder(kFolder), before) << test.what;  // the journal gone, nothing else
    }
}

// A file system on which the commit's last step fails (the flush of the journal's zeroed
// magic) and then every write to a table or store, so that the change cannot be put back at
// once either; whether the journal may be written again is the test's choice.
class CommitAndUndoFail : public FileSystem {
public:
    explicit CommitAndUndoFail(bool journalWritable) : m_bJournalWritable(journalWritable) {
        m_pPrevious = FileSystem::Replace(this);
    }
    ~CommitAndUndoFail() override { FileSystem::Replace(m_pPrevious); }

    ssize_t WriteAt(int fd, const void* data, size_t count, uint64_t position) override {
        return Refuses(fd) ? Fail() : FileSystem::WriteAt(fd, data, count, position);
    }
    ssize_t Write(int fd, const void* data, size_t count) override {
        return Refuses(fd) ? Fail() : FileSystem::Write(fd, data, count);
    }
    int Truncate(int fd, uint64_t size) override {
        return Refuses(fd) ? Fail() : FileSystem::Truncate(fd, size);
    }
    int Flush(int fd) override {
        // The journal is flushed when written and when emptied: the second one fails.
        if (IsJournal(fd) && ++m_nJournalFlushes == 2) {
            m_bFailing = true;
            return Fail();
        }
        return Refuses(fd) ? Fail() : FileSystem::Flush(fd);
    }

private:
    static bool IsJournal(int fd) {
        std::error_code error;
        return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error) ==
               std::filesystem::absolute(kJournal);
    }
    bool Refuses(int fd) const { return m_bFailing && (!IsJournal(fd) || !m_bJournalWritable); }
    static int Fail() {
        errno = EIO;
        return -1;
    }

    FileSystem* m_pPrevious;
    bool m_bJournalWritable;
    bool m_bFailing = false;
    int m_nJournalFlushes = 0;
};

TEST_F(Journal, ACommitWhoseUndoFailsTooLeavesTheChangeToTheJournalAndSaysSo) {
    const FolderImage before = ReadFolder(kFolder);
    {
        OpenedSet set;
        CommitAndUndoFail failing(true);
        const layout::WriteError error = layout::SetFlagBits(*set.link, 2, 1, true);
        EXPECT_EQ(error.error, EIO);
        EXPECT_TRUE(error.undoPending);
        EXPECT_FALSE(error.undoLost);
        EXPECT_TRUE(layout::HasInterruptedChange(kFolder)) << "the journal must still undo it";
    }
    ExpectUndoneTo(before);
}

TEST_F(Journal, ACommitThatCanNeitherBeUndoneNorKeptSaysSo) {
    OpenedSet set;
    CommitAndUndoFail failing(false);
    const layout::WriteError error = layout::SetFlagBits(*set.link, 2, 1, true);
    EXPECT_EQ(error.error, EIO);
    EXPECT_FALSE(error.undoPending);
    EXPECT_TRUE(error.undoLost);
}

TEST_F(Journal, AJournalNamingFilesNotOfTheDatabaseIsNotCarriedOut) {
    const std::string journal = HotJournal();
    const size_t name = journal.find("M_Link_10.dbv");
    ASSERT_NE(name, std::string::npos);
    for (const char* foreign : {"M_Link_10.bak", "M_Link_11.dbv"}) {
        // A plain name of the folder that no change writes, under a CRC that fits it.
        std::string forged = journal;
        forged.replace(name, 13, foreign);
        const auto crc =
            static_cast<uint32_t>(::crc32(0L, reinterpret_cast<const Bytef*>(forged.data()),
                                          static_cast<uInt>(forged.size() - 4)));
        for (size_t i = 0; i < 4; ++i) {
            forged[forged.size() - 4 + i] = static_cast<char>(crc >> (8 * i));
        }
        std::ofstream(std::string(kFolder) + "/" + foreign, std::ios::binary) << "12345678";
        const FolderImage before = WithoutJournal(ReadFolder(kFolder));
        WriteJournal(forged);
        bool undone = true;
        const layout::WriteError error = layout::RollBackInterruptedChange(kFolder, undone);
        EXPECT_EQ(error.error, EBADMSG) << foreign;
        EXPECT_NE(error.Describe().find(foreign), std::string::npos) << error.Describe();
        EXPECT_FALSE(undone);
        EXPECT_EQ(WithoutJournal(ReadFolder(kFolder)), before) << foreign;
        EXPECT_TRUE(std::filesystem::exists(kJournal)) << "kept for a person to look at";
        std::filesystem::remove(kJournal);
    }
}

// A small file system of its own, filled up, as a real disk runs full. Needs the right to
// mount (root, or a user namespace the machine allows); skipped otherwise.
class SmallDisk {
public:
    SmallDisk() {
        m_mounted = ::mount("tmpfs", m_dir.Path().c_str(), "tmpfs", 0, "size=256k") == 0;
        m_error = errno;
    }
    ~SmallDisk() {
        if (m_mounted) {
            ::umount(m_dir.Path().c_str());
        }
    }
    bool IsMounted() const { return m_mounted; }
    const char* Why() const { return std::strerror(m_error); }
    const std::filesystem::path& Path() const { return m_dir.Path(); }

    // Fills the disk up to a few kilobytes with a file of its own.
    void Fill() const {
        std::ofstream filler(m_dir.Path() / "filler", std::ios::binary);
        const std::string block(1024, 'x');
        while (std::filesystem::space(m_dir.Path()).available > 12 * 1024 &&
               filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
            filler.flush();
        }
    }

private:
    TempDir m_dir;
    bool m_mounted = false;
    int m_error = 0;
};

TEST(FullDisk, ASaveThatDoesNotFitFailsAndLeavesTheFilesAsTheyWere) {
    TestDatabase db;
    db.WriteTableSet(0, NumberedTableSet(3));
    SmallDisk disk;
    if (!disk.IsMounted()) {
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << disk.Why();
    }
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::copy(home / kFolder, disk.Path() / kFolder);
    std::filesystem::current_path(disk.Path());
    disk.Fill();
    const FolderImage before = ReadFolder(kFolder);
    {
        OpenedSet set;
        ASSERT_TRUE(set.IsOpen());
        const std::string big(48 * 1024, 'a');
        const layout::WriteError error = layout::StoreText(
            *set.link, 1, layout::kLinkText, big.c_str(), layout::StoredLength(big), kStamp);
        EXPECT_EQ(error.error, ENOSPC);
        EXPECT_EQ(WithoutJournal(ReadFolder(kFolder)), before);
        const std::string text = "fits";
        EXPECT_FALSE(layout::StoreText(*set.link, 1, layout::kLinkText, text.c_str(),
                                       layout::StoredLength(text), kStamp));
    }
    std::filesystem::current_path(home);
}

}  // namespace
