// The unsaved-work file: written whole, read back byte for byte, and ignored when damaged.
#include "layout/unsaved_work.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

TEST(UnsavedWork, ReadsBackEveryByteItWrote) {
    TempDir dir;
    const layout::UnsavedWork work{2, 70000, std::string("\xCF\xE5\r\n\0x\n", 7), "note\r\n"};
    ASSERT_TRUE(layout::SaveUnsavedWork(dir.Path(), work));

    const auto read = layout::LoadUnsavedWork(dir.Path());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->tableSet, 2);
    EXPECT_EQ(read->record, 70000u);
    EXPECT_EQ(read->translation, work.translation);
    EXPECT_EQ(read->comment, work.comment);
    EXPECT_FALSE(std::filesystem::exists(layout::UnsavedWorkPath(dir.Path()) + ".new"));

    EXPECT_TRUE(layout::DiscardUnsavedWork(dir.Path()));
    EXPECT_FALSE(layout::LoadUnsavedWork(dir.Path()).has_value());
    EXPECT_TRUE(layout::DiscardUnsavedWork(dir.Path()));  // nothing to remove is no failure
}

TEST(UnsavedWork, AFileThatDoesNotReadWholeIsNoWork) {
    TempDir dir;
    ASSERT_TRUE(layout::SaveUnsavedWork(dir.Path(), {1, 5, "abc", "d"}));
    std::ifstream in(layout::UnsavedWorkPath(dir.Path()), std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), {}};
    const struct {
        const char* what;
        std::string bytes;
    } damaged[] = {
        {"empty", ""},
        {"cut short", whole.substr(0, whole.size() - 2)},
        {"a length past the end", "NorvexDB unsaved work 1\nset 0\nrecord 1\ntranslation 99\nx\n"},
        {"a set that is not one",
         "NorvexDB unsaved work 1\nset 3\nrecord 1\ntranslation 0\n\n"
         "comment 0\n\n"},
        {"bytes after the end", whole + "x"},
        {"another first line", "NorvexDB unsaved work 2\n" + whole.substr(24)},
    };
    for (const auto& test : damaged) {
        std::ofstream(layout::UnsavedWorkPath(dir.Path()), std::ios::binary) << test.bytes;
        EXPECT_FALSE(layout::LoadUnsavedWork(dir.Path()).has_value()) << test.what;
    }
}

}  // namespace
