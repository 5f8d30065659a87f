// The statistics of a set against a count of what the main window shows, record by record.
#include "layout/statistics.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "layout/compact.h"
#include "layout/database_files.h"
#include "layout/db_layout.h"
#include "tests/support/demo_folder.h"
#include "tests/support/open_database.h"

namespace {

using namespace layout;

SetStatistics Count(const DemoFolder& db, int set) {
    CDbfTable link;
    const ReadFailure failure = OpenReadOnly(link, SetFilesOf(db.Root(), set).link);
    EXPECT_FALSE(failure) << failure.Describe();
    return CountSet(link);
}

TEST(Statistics, CountWhatTheWindowShows) {
    const DemoFolder db(5000);
    db.EditTexts(0, 7, 2);
    for (int set = 0; set < kTableSetCount; ++set) {
        SetStatistics expected;
        std::map<std::string, int> sources;
        for (const LinkRecordView& view : db.ShownRecords(set)) {
            ++expected.records;
            expected.translated += (view.flags & kFlagTranslated) != 0;
            expected.checked += (view.flags & kFlagChecked) != 0;
            expected.bookmarked += (view.flags & kFlagBookmark) != 0;
            expected.withoutTranslation += view.russian.empty();
            expected.withComment += !view.comment.empty();
            if (view.timestamp != 0) {
                expected.oldest = expected.oldest == 0 ? view.timestamp
                                                       : std::min(expected.oldest, view.timestamp);
                expected.newest = std::max(expected.newest, view.timestamp);
            }
            ++sources[view.english];
        }
        for (const auto& [text, count] : sources) {
            expected.twinGroups += count > 1;
        }
        const SetStatistics counted = Count(db, set);
        EXPECT_EQ(counted.records, expected.records);
        EXPECT_EQ(counted.translated, expected.translated);
        EXPECT_EQ(counted.checked, expected.checked);
        EXPECT_EQ(counted.bookmarked, expected.bookmarked);
        EXPECT_EQ(counted.withoutTranslation, expected.withoutTranslation);
        EXPECT_EQ(counted.withComment, expected.withComment);
        EXPECT_EQ(counted.twinGroups, expected.twinGroups);
        EXPECT_EQ(counted.oldest, expected.oldest);
        EXPECT_EQ(counted.newest, expected.newest);
    }
}

TEST(Statistics, ReleasedBytesAreWhatCompactFrees) {
    const DemoFolder db(3000);
    EXPECT_EQ(Count(db, 0).releasedBytes, 0u);
    db.EditTexts(0, 5, 3);
    const SetStatistics edited = Count(db, 0);
    EXPECT_GT(edited.releasedBytes, 0u);
    const CompactReport report = CompactAt(db.Root(), {0});
    ASSERT_FALSE(report.error);
    // Compact frees the released blocks; only the padding after the last block may differ.
    const uint64_t freed = report.sets.at(0).bytesBefore - report.sets.at(0).bytesAfter;
    EXPECT_LE(freed, edited.releasedBytes);
    EXPECT_GE(freed + 8, edited.releasedBytes);
    EXPECT_EQ(Count(db, 0).releasedBytes, 0u);
    EXPECT_EQ(Count(db, 0).storeBytes, report.sets.at(0).bytesAfter);
}

}  // namespace
