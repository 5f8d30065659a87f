#include "tools/norvexdb-demo/demo_database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dbf/dbf_catalog.h"
#include "layout/db_layout.h"
#include "layout/link_record.h"
#include "tests/support/temp_dir.h"
#include "tools/norvexdb-demo/builtin_texts.h"
#include "tools/norvexdb-demo/synthetic_text_set.h"
#include "tools/norvexdb-demo/table_set_builder.h"

namespace {

using layout::ReadFieldUInt32;

// The sets the tests write: the built-in catalogs, and made-up sets large enough to show the
// mix of record states.
std::array<TextSet, kSetCount> BuiltInSets() {
    return ComposeTextSets(BuiltInCatalogs());
}

std::array<TextSet, kSetCount> SyntheticSets(uint32_t records) {
    return {SyntheticTextSet(0, records), SyntheticTextSet(1, records),
            SyntheticTextSet(2, records)};
}

void WriteDatabase(const std::string& folder, const std::array<TextSet, kSetCount>& sets) {
    const DemoDatabase database(folder);
    std::string error;
    ASSERT_TRUE(database.CreateFolder(error)) << error;
    ASSERT_TRUE(database.WriteDictionary(BuiltInDictionary(), error)) << error;
    for (int set = 0; set < kSetCount; ++set) {
        uint32_t twinGroups = 0;
        ASSERT_TRUE(database.WriteTableSet(set, sets[set], twinGroups, error)) << error;
    }
}

// The database of a folder opened as the editor opens it.
class OpenedDatabase {
public:
    explicit OpenedDatabase(const std::string& folder) : m_strFolder(folder) {}

    CDbfTable* Open(const layout::TableSpec& spec) {
        const std::string path = m_strFolder + "/" + spec.dbf;
        const std::string textPath = *spec.dbv != '\0' ? m_strFolder + "/" + spec.dbv : "";
        return m_catalog.OpenTable(spec.name, path.c_str(),
                                   textPath.empty() ? nullptr : textPath.c_str(), spec.mode,
                                   spec.textMode);
    }

private:
    std::string m_strFolder;
    CDbfCatalog m_catalog;
};

// The Link table's records in ascending unsigned "INDEX FROM", each naming the English record
// of that index; twins bound to the first of their group, and the Mapper at its start.
void ExpectConsistentSet(CDbfTable* english, CDbfTable* link, CDbfTable* mapper,
                         std::map<uint32_t, int>& groupSizes) {
    const uint32_t count = link->GetRecordCount();
    ASSERT_EQ(english->GetRecordCount(), count);
    ASSERT_EQ(mapper->GetRecordCount(), count);
    std::vector<bool> englishSeen(count + 1, false);
    uint32_t first = 1;
    for (uint32_t n = 1; n <= count; ++n) {
        const uint32_t source = ReadFieldUInt32(link, n, layout::kLinkRecordNum);
        const uint32_t index = ReadFieldUInt32(link, n, layout::kLinkIndexFrom);
        ASSERT_TRUE(source >= 1 && source <= count && !englishSeen[source]) << n;
        englishSeen[source] = true;
        EXPECT_EQ(index, ReadFieldUInt32(english, source, layout::kEnglishIndex)) << n;
        if (n > 1) {
            const uint32_t previous = ReadFieldUInt32(link, n - 1, layout::kLinkIndexFrom);
            ASSERT_LE(previous, index) << "Link record " << n;
            first = previous == index ? first : n;
        }
        const uint32_t firstSource = ReadFieldUInt32(link, first, layout::kLinkRecordNum);
        EXPECT_EQ(layout::ReadMappedText(english, source, layout::kEnglishText),
                  layout::ReadMappedText(english, firstSource, layout::kEnglishText));
        EXPECT_EQ(ReadFieldUInt32(link, n, layout::kLinkLinkTo), first) << n;
        EXPECT_EQ(ReadFieldUInt32(link, n, layout::kLinkLinkFrom), first) << n;
        ++groupSizes[first];
        EXPECT_EQ(ReadFieldUInt32(mapper, n, "RECORD NUM"), n);
        EXPECT_EQ(ReadFieldUInt32(mapper, n, layout::kMapperLinkFrom), n);
    }
    for (uint32_t n = 1; n <= count; ++n) {
        const uint32_t group = ReadFieldUInt32(link, n, layout::kLinkLinkTo);
        EXPECT_EQ(ReadFieldUInt32(link, n, layout::kLinkLinkCount), groupSizes[group]) << n;
    }
}

TEST(DemoDatabase, OpensThroughTheEngineWithTheLayoutsFilesAndModes) {
    TempDir dir;
    const auto sets = BuiltInSets();
    WriteDatabase(dir.Path().string(), sets);
    OpenedDatabase database(dir.Path().string());

    CDbfTable* dictionary = database.Open(layout::kDictionary);
    ASSERT_NE(dictionary, nullptr);
    ASSERT_EQ(dictionary->GetRecordCount(), BuiltInDictionary().size());
    EXPECT_EQ(layout::ReadMappedText(dictionary, 1, layout::kDictEnglish), "adapter");
    for (int s = 0; s < kSetCount; ++s) {
        const layout::TableSet& set = layout::kTableSets[s];
        CDbfTable* english = database.Open(set.english);
        CDbfTable* link = database.Open(set.link);
        ASSERT_NE(english, nullptr);
        ASSERT_NE(database.Open(set.russian), nullptr);
        ASSERT_NE(link, nullptr);
        ASSERT_NE(database.Open(set.mapper), nullptr);
        const uint32_t count = link->GetRecordCount();
        EXPECT_EQ(count, sets[s].texts.size());
        EXPECT_EQ(link->GetRecordLength(), 30);
        EXPECT_EQ(link->GetCurrentRecord(), 1u) << "the window opens on record 1";
        for (uint32_t n = 1; n <= count; ++n) {
            layout::LinkRecordView view;
            ASSERT_TRUE(layout::ReadLinkRecord(english, link, n, view));
            const uint32_t source = ReadFieldUInt32(link, n, layout::kLinkRecordNum);
            EXPECT_EQ(view.english, sets[s].texts[source - 1].english);
            EXPECT_EQ(view.block, sets[s].texts[source - 1].block);
        }
    }
}

TEST(DemoDatabase, LinkTablesAreOrderedAndBindTheirTwins) {
    for (const auto& sets : {BuiltInSets(), SyntheticSets(3000)}) {
        TempDir dir;
        WriteDatabase(dir.Path().string(), sets);
        OpenedDatabase database(dir.Path().string());
        size_t largestGroup = 0;
        bool highIndex = false;
        for (const layout::TableSet& set : layout::kTableSets) {
            CDbfTable* link = database.Open(set.link);
            std::map<uint32_t, int> groupSizes;
            ExpectConsistentSet(database.Open(set.english), link, database.Open(set.mapper),
                                groupSizes);
            for (const auto& [first, size] : groupSizes) {
                largestGroup = std::max<size_t>(largestGroup, size);
            }
            highIndex = highIndex || ReadFieldUInt32(link, link->GetRecordCount(),
                                                     layout::kLinkIndexFrom) >= 0x80000000u;
        }
        EXPECT_GE(largestGroup, 3u);
        EXPECT_TRUE(highIndex);
    }
}

TEST(DemoDatabase, RecordsShowAMixOfStates) {
    TempDir dir;
    WriteDatabase(dir.Path().string(), SyntheticSets(3000));
    OpenedDatabase database(dir.Path().string());
    CDbfTable* link = database.Open(layout::kTableSets[0].link);
    std::map<std::string, int> seen;
    for (uint32_t n = 1; n <= link->GetRecordCount(); ++n) {
        const auto flags = static_cast<uint8_t>(ReadFieldUInt32(link, n, layout::kLinkFlags));
        const uint32_t text = ReadFieldUInt32(link, n, layout::kLinkText);
        const std::string translation = layout::ReadStoredText(link, n, layout::kLinkText);
        const std::string comment = layout::ReadStoredText(link, n, layout::kLinkComment);
        EXPECT_EQ((flags & layout::kFlagHasTranslation) != 0, !translation.empty()) << n;
        EXPECT_EQ((flags & layout::kFlagHasComment) != 0, !comment.empty()) << n;
        EXPECT_EQ(ReadFieldUInt32(link, n, layout::kLinkTimestamp) != 0,
                  (flags & ~layout::kFlagHasTranslation) != 0)
            << n;
        seen["no translation"] += text == 0;
        seen["empty translation"] += text != 0 && translation.empty();
        seen["comment"] += !comment.empty();
        seen["translated"] += (flags & layout::kFlagTranslated) != 0;
        seen["checked"] += (flags & layout::kFlagChecked) != 0;
        seen["bookmark"] += (flags & layout::kFlagBookmark) != 0;
    }
    for (const auto& [state, count] : seen) {
        EXPECT_GT(count, 0) << state;
    }
}

TEST(DemoDatabase, SameInputsGiveTheSameBytes) {
    TempDir first;
    TempDir second;
    WriteDatabase(first.Path().string(), BuiltInSets());
    WriteDatabase(second.Path().string(), BuiltInSets());
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(first.Path() / "DB")) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(ReadWholeFile(entry.path().string()),
                  ReadWholeFile((second.Path() / "DB" / name).string()))
            << name;
        ++files;
    }
    EXPECT_EQ(files, 20u);  // 13 tables, 7 text stores
}

TEST(DemoDatabase, WidensLinkToAbove65535Records) {
    for (const uint32_t records : {65535u, 65536u}) {
        const TextSet texts = SyntheticTextSet(0, records);
        const TableSetFiles files = TableSetBuilder(texts, 1).Build();
        EXPECT_EQ(files.link.GetRecordLength(), records > 65535 ? 32 : 30) << records;
    }
}

}  // namespace
