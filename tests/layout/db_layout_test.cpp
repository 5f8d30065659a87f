#include "layout/db_layout.h"
#include "layout/link_record.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "dbf/dbf_catalog.h"
#include "tests/support/temp_dir.h"
#include "tools/dbfwrite/dbf_writer.h"

namespace {

using namespace layout;

// Runs a test inside a fresh folder holding DB/, as the program runs in the folder of its
// database, and goes back afterwards.
class InDatabaseFolder : public testing::Test {
protected:
    InDatabaseFolder() : m_previous(std::filesystem::current_path()) {
        std::filesystem::create_directory(m_dir.Path() / kDbFolder);
        std::filesystem::current_path(m_dir.Path());
    }
    ~InDatabaseFolder() override { std::filesystem::current_path(m_previous); }

private:
    TempDir m_dir;
    std::filesystem::path m_previous;
};

// Link record 1 shows its own texts; record 2 is a twin of record 1 ("LINK TO" 1) with state
// bits of its own; record 3 names a translation offset that is not a block.
void WriteSet(const TableSet& set, const std::string& tag) {
    TextStoreWriter englishStore;
    DbfWriter english({BinaryField(kEnglishIndex, 4), BinaryField(kEnglishGuid, 16),
                       BinaryField(kEnglishText, 4)});
    for (const std::string& text : {"Open file " + tag, "Save " + tag}) {
        std::vector<uint8_t> record = english.NewRecord();
        english.SetUInt(record, kEnglishText, englishStore.Append(text));
        english.AddRecord(record);
    }

    TextStoreWriter linkStore;
    DbfWriter link({BinaryField(kLinkRecordNum, 4), BinaryField(kLinkIndexFrom, 4),
                    BinaryField(kLinkLinkFrom, 4), BinaryField(kLinkLinkTo, 2),
                    BinaryField(kLinkLinkCount, 1), BinaryField(kLinkText, 4),
                    BinaryField(kLinkComment, 4), BinaryField(kLinkBlock, 1),
                    BinaryField(kLinkFlags, 1), BinaryField(kLinkTimestamp, 4)});
    const struct {
        uint32_t recordNum, linkTo, text, comment, block, flags, stamp;
    } rows[] = {
        {2, 1, linkStore.Append("Открыть " + tag), linkStore.Append("menu"), 0, 0x19, 0x306E63C5},
        {1, 1, linkStore.Append("unused"), 0, 2, 0xE2, 0},
        {1, 3, 12, 0, 0, 0, 0},
    };
    for (const auto& row : rows) {
        std::vector<uint8_t> record = link.NewRecord();
        link.SetUInt(record, kLinkRecordNum, row.recordNum);
        link.SetUInt(record, kLinkLinkTo, row.linkTo);
        link.SetUInt(record, kLinkText, row.text);
        link.SetUInt(record, kLinkComment, row.comment);
        link.SetUInt(record, kLinkBlock, row.block);
        link.SetUInt(record, kLinkFlags, row.flags);
        link.SetUInt(record, kLinkTimestamp, row.stamp);
        link.AddRecord(record);
    }

    DbfWriter russian({{"NOTE", 'C', 10}});
    russian.AddRecord(russian.NewRecord());
    DbfWriter mapper({BinaryField(kLinkRecordNum, 4), BinaryField(kMapperLinkFrom, 4)});
    mapper.AddRecord(mapper.NewRecord());

    ASSERT_TRUE(english.WriteFile(set.english.dbf) && englishStore.WriteFile(set.english.dbv) &&
                link.WriteFile(set.link.dbf) && linkStore.WriteFile(set.link.dbv) &&
                russian.WriteFile(set.russian.dbf) && mapper.WriteFile(set.mapper.dbf));
}

CDbfTable* Open(CDbfCatalog& catalog, const TableSpec& spec) {
    return catalog.OpenTable(spec.name, ResolvePath(spec.dbf).c_str(),
                             ResolvePath(spec.dbv).c_str(), spec.mode, spec.textMode);
}

}  // namespace

TEST_F(InDatabaseFolder, EachSetOpensWithTheLayoutsFilesAndModes) {
    for (const TableSet& set : kTableSets) {
        WriteSet(set, set.comboItem);
    }
    CDbfCatalog catalog;
    for (const TableSet& set : kTableSets) {
        CDbfTable* english = Open(catalog, set.english);
        CDbfTable* link = Open(catalog, set.link);
        ASSERT_NE(english, nullptr) << set.comboItem;
        ASSERT_NE(link, nullptr) << set.comboItem;
        ASSERT_NE(Open(catalog, set.russian), nullptr) << set.comboItem;
        ASSERT_NE(Open(catalog, set.mapper), nullptr) << set.comboItem;
        EXPECT_EQ(english->GetTextMode(), modeMapRead);
        EXPECT_EQ(link->GetMode(), modeMapWrite);
        EXPECT_EQ(link->GetTextMode(), modeFile);

        LinkRecordView view;
        ASSERT_TRUE(ReadLinkRecord(english, link, 1, view));
        EXPECT_EQ(view.english, std::string("Save ") + set.comboItem);
        EXPECT_EQ(view.russian, std::string("Открыть ") + set.comboItem);
        EXPECT_EQ(view.comment, "menu");
        EXPECT_EQ(view.flags, kFlagTranslated | kFlagHasComment | kFlagHasTranslation);
        const DateTime stamp = DecodeTimestamp(view.timestamp);
        EXPECT_EQ(stamp.year, 2004);
        EXPECT_EQ(stamp.hour, 12);
        EXPECT_EQ(stamp.second, 10);

        // A twin shows the translation of the record it links to, with its own bits.
        ASSERT_TRUE(ReadLinkRecord(english, link, 2, view));
        EXPECT_EQ(view.english, std::string("Open file ") + set.comboItem);
        EXPECT_EQ(view.russian, std::string("Открыть ") + set.comboItem);
        EXPECT_EQ(view.block, 2u);
        EXPECT_EQ(view.flags, 0xE2);
        EXPECT_EQ(link->GetCurrentRecord(), 1u);  // the linked record was fetched last

        // A translation offset that is not a block reads as no text.
        ASSERT_TRUE(ReadLinkRecord(english, link, 3, view));
        EXPECT_EQ(view.russian, "");
        EXPECT_FALSE(ReadLinkRecord(english, link, 4, view));
    }
    EXPECT_EQ(catalog.GetCount(), 12u);
}

TEST_F(InDatabaseFolder, FileNamesAreMatchedIgnoringCaseWhenTheExactOneIsMissing) {
    std::ofstream("DB/m_english_10.DBF") << "x";
    EXPECT_EQ(ResolvePath("DB/M_English_10.dbf"), "DB/m_english_10.DBF");
    EXPECT_EQ(ResolvePath("DB/M_Link_10.dbf"), "DB/M_Link_10.dbf");
    std::ofstream("DB/M_Link_10.dbf") << "x";
    std::ofstream("DB/m_link_10.dbf") << "x";
    EXPECT_EQ(ResolvePath("DB/M_Link_10.dbf"), "DB/M_Link_10.dbf");
    EXPECT_EQ(ResolvePath("Missing/x.dbf"), "Missing/x.dbf");
}

TEST(Timestamp, IsTheFatDateAndTimeOfTheUtcTime) {
    std::tm t{};
    t.tm_year = 104;
    t.tm_mon = 2;
    t.tm_mday = 14;
    t.tm_hour = 12;
    t.tm_min = 30;
    t.tm_sec = 10;
    EXPECT_EQ(MakeTimestamp(::timegm(&t)), 0x306E63C5u);
    EXPECT_EQ(MakeTimestamp(0), 0x00210000u);  // before 1980: the first FAT second
    const DateTime decoded = DecodeTimestamp(0x306E63C5u);
    EXPECT_EQ(decoded.year, 2004);
    EXPECT_EQ(decoded.month, 3);
    EXPECT_EQ(decoded.day, 14);
    EXPECT_EQ(decoded.minute, 30);
}
