// A process that saves in a loop, killed with SIGKILL at random moments, hundreds of times:
// after each kill the interrupted change is undone as at the next start, and the database is
// whole: every text offset names a whole block, the released-block chain is well-formed, every
// text is one the loop wrote, every "has text" bit tells the truth, and the "LINK TO" values
// are still a permutation (an exchange is never half done).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "codepage/cp1251.h"
#include "dbf/bytes.h"
#include "layout/change.h"
#include "layout/link_record.h"
#include "tests/layout/opened_set.h"
#include "tests/support/command_run.h"
#include "tests/support/test_database.h"

namespace {

constexpr int kKills = 300;
constexpr uint32_t kRecords = 8;

void Sleep(int microseconds) {
    const timespec pause{0, microseconds * 1000L};
    ::nanosleep(&pause, nullptr);
}

// Whether text is "<head>" or "<head> / <digits>", as the loop writes them.
bool IsLoopText(const std::string& text, const std::string& head) {
    if (text.compare(0, head.size(), head) != 0) {
        return false;
    }
    const std::string rest = text.substr(head.size());
    return rest.empty() || (rest.size() > 3 && rest.compare(0, 3, " / ") == 0 &&
                            std::all_of(rest.begin() + 3, rest.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; }));
}

// The blocks of the Link store laid end to end from offset 8, each whole; the offsets where
// they start.
std::set<uint32_t> WholeBlocks(const std::vector<uint8_t>& store, std::string& fault) {
    std::set<uint32_t> blocks;
    uint64_t at = 8;
    while (at < store.size()) {
        if (at + 4 > store.size()) {
            fault = "a length word cut at " + std::to_string(at);
            return blocks;
        }
        const uint64_t end = at + 4 + LoadU32(&store[at]);
        // A released block shorter than 4 bytes reaches 4 bytes past its length word.
        if (end > store.size() && !(at + 8 == store.size() && LoadU32(&store[at]) < 4)) {
            fault = "a block at " + std::to_string(at) + " runs past the end";
            return blocks;
        }
        blocks.insert(static_cast<uint32_t>(at));
        at = (end + 7) / 8 * 8;
    }
    return blocks;
}

void ExpectWholeDatabase(const TestDatabase& db, int kill) {
    SCOPED_TRACE("after kill " + std::to_string(kill));
    const std::vector<uint8_t> store = db.ReadLinkStore(0);
    std::string fault;
    const std::set<uint32_t> blocks = WholeBlocks(store, fault);
    ASSERT_EQ(fault, "");

    std::set<uint32_t> named;
    std::set<uint32_t> targets;
    OpenedSet set;
    ASSERT_TRUE(set.IsOpen());
    for (uint32_t r = 1; r <= kRecords; ++r) {
        const StoredLinkRecord record = db.ReadLinkRecord(0, r);
        for (uint32_t offset : {record.text, record.comment}) {
            if (offset != 0) {
                EXPECT_EQ(blocks.count(offset), 1u) << "record " << r << " names " << offset;
                named.insert(offset);
            }
        }
        const std::string number = std::to_string(r);
        const std::string translation =
            cp1251::ToUtf8(layout::ReadStoredText(set.link, r, layout::kLinkText));
        const std::string comment = layout::ReadStoredText(set.link, r, layout::kLinkComment);
        EXPECT_TRUE(IsLoopText(translation, "Перевод " + number)) << translation;
        EXPECT_TRUE(IsLoopText(comment, "Note " + number)) << comment;
        EXPECT_NE(record.flags & layout::kFlagHasTranslation, 0u) << r;
        targets.insert(record.linkTo);
    }
    EXPECT_EQ(targets.size(), kRecords);
    EXPECT_EQ(*targets.begin(), 1u);
    EXPECT_EQ(*targets.rbegin(), kRecords);

    std::set<uint32_t> released;
    for (uint32_t at = LoadU32(&store[4]); at != 0; at = LoadU32(&store[at + 4])) {
        ASSERT_EQ(blocks.count(at), 1u) << "the chain names " << at;
        ASSERT_TRUE(released.insert(at).second) << "the chain runs in a circle at " << at;
        ASSERT_EQ(named.count(at), 0u) << "a released block is still named: " << at;
        ASSERT_LE(at + 8u, store.size());
    }
}

TEST(KilledWhileSaving, TheDatabaseIsWholeAfterEveryKill) {
    TestDatabase db;
    TestTableSet contents = NumberedTableSet(kRecords);
    for (TestRecord& record : contents.records) {
        record.flags = layout::kFlagHasTranslation | layout::kFlagHasComment;
    }
    db.WriteTableSet(0, contents);
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> pause(0, 30000);
    int undone = 0;
    for (int kill = 1; kill <= kKills; ++kill) {
        const pid_t child = StartSaveLoop(NORVEX_SAVE_LOOP, {});
        ASSERT_GT(child, 0);
        Sleep(pause(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the loop ended by itself: " << status;

        bool wasUndone = false;
        ASSERT_FALSE(layout::RollBackInterruptedChange(layout::kDbFolder, wasUndone));
        undone += wasUndone ? 1 : 0;
        ExpectWholeDatabase(db, kill);
        if (HasFatalFailure()) {
            return;
        }
    }
    RecordProperty("kills", kKills);
    RecordProperty("interrupted_changes_undone", undone);
    EXPECT_GT(undone, 0);
}

}  // namespace
