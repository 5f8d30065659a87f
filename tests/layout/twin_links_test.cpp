// The Twins look-ups and exchanges over the Link and Mapper tables, read back from the files.
#include "layout/twin_links.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/layout/opened_set.h"
#include "tests/support/table_file.h"
#include "tests/support/test_database.h"

namespace {

const char* const kLinkFile = layout::kTableSets[0].link.dbf;
const char* const kMapperFile = layout::kTableSets[0].mapper.dbf;

// The Link records' fields other than "LINK TO", which an exchange must leave alone.
std::vector<StoredLinkRecord> OtherFields(const TestDatabase& db, uint32_t count) {
    std::vector<StoredLinkRecord> records;
    for (uint32_t n = 1; n <= count; ++n) {
        StoredLinkRecord record = db.ReadLinkRecord(0, n);
        record.linkTo = 0;
        records.push_back(record);
    }
    return records;
}

std::vector<uint32_t> Column(const char* path, const char* field, uint32_t count) {
    std::vector<uint32_t> values;
    for (uint32_t n = 1; n <= count; ++n) {
        values.push_back(table_file::FieldUInt(path, n, field));
    }
    return values;
}

class TwinLinks : public ::testing::Test {
protected:
    void SetUp() override {
        TestTableSet contents = NumberedTableSet(6);
        for (TestRecord& record : contents.records) {
            record.flags = 0xE3;
            record.timestamp = 0x306E63C5;
        }
        m_db.WriteTableSet(0, contents);
    }

    TestDatabase m_db;
};

TEST_F(TwinLinks, AnExchangeTradesLinkToAndNotesBothWaysInTheMapper) {
    const std::vector<StoredLinkRecord> before = OtherFields(m_db, 6);
    OpenedSet set;
    ASSERT_TRUE(set.IsOpen());

    EXPECT_FALSE(layout::ExchangeTwins(*set.link, *set.mapper, 3, 5));

    EXPECT_EQ(Column(kLinkFile, layout::kLinkLinkTo, 6), (std::vector<uint32_t>{1, 2, 5, 4, 3, 6}));
    EXPECT_EQ(Column(kMapperFile, layout::kMapperLinkFrom, 6),
              (std::vector<uint32_t>{0, 0, 5, 0, 3, 0}));
    const std::vector<StoredLinkRecord> after = OtherFields(m_db, 6);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].text, before[i].text) << i;
        EXPECT_EQ(after[i].comment, before[i].comment) << i;
        EXPECT_EQ(after[i].flags, before[i].flags) << i;
        EXPECT_EQ(after[i].timestamp, before[i].timestamp) << i;
    }
}

TEST_F(TwinLinks, AnExchangeOfARecordWithItselfOnlyNotesItInTheMapper) {
    const std::vector<uint8_t> before = m_db.ReadLinkTableBody(0);
    OpenedSet set;

    EXPECT_FALSE(layout::ExchangeTwins(*set.link, *set.mapper, 4, 4));

    EXPECT_EQ(m_db.ReadLinkTableBody(0), before);
    EXPECT_EQ(Column(kMapperFile, layout::kMapperLinkFrom, 6),
              (std::vector<uint32_t>{0, 0, 0, 4, 0, 0}));
}

TEST_F(TwinLinks, MapperNotesAreLeftOutForKeysTheMapperDoesNotCarry) {
    table_file::SetFieldUInt(kMapperFile, 6, layout::kLinkRecordNum, 60);  // still in order
    OpenedSet set;

    EXPECT_FALSE(layout::ExchangeTwins(*set.link, *set.mapper, 1, 6));

    EXPECT_EQ(Column(kLinkFile, layout::kLinkLinkTo, 6), (std::vector<uint32_t>{6, 2, 3, 4, 5, 1}));
    EXPECT_EQ(Column(kMapperFile, layout::kMapperLinkFrom, 6),
              (std::vector<uint32_t>{6, 0, 0, 0, 0, 0}));
}

TEST_F(TwinLinks, AnExchangeWithARecordThatDoesNotExistWritesNothing) {
    const std::vector<uint8_t> before = m_db.ReadLinkTableBody(0);
    OpenedSet set;

    for (uint32_t missing : {0u, 7u}) {
        EXPECT_TRUE(layout::ExchangeTwins(*set.link, *set.mapper, 1, missing).refused);
        EXPECT_TRUE(layout::ExchangeTwins(*set.link, *set.mapper, missing, 1).refused);
    }
    EXPECT_EQ(m_db.ReadLinkTableBody(0), before);
    EXPECT_EQ(Column(kMapperFile, layout::kMapperLinkFrom, 6), std::vector<uint32_t>(6, 0));
}

TEST_F(TwinLinks, ThePartnerIsFoundByTheUnsignedIndex) {
    const std::vector<uint32_t> indexes = {1, 5, 0x7FFFFFFF, 0x80000000, 0xFFFFFFF0, 0xFFFFFFFF};
    for (uint32_t n = 1; n <= indexes.size(); ++n) {
        table_file::SetFieldUInt(kLinkFile, n, layout::kLinkIndexFrom, indexes[n - 1]);
        table_file::SetFieldUInt(kLinkFile, n, layout::kLinkLinkFrom, 100 + n);
    }
    OpenedSet set;

    for (uint32_t n = 1; n <= indexes.size(); ++n) {
        EXPECT_EQ(layout::FindLinkFromByIndex(*set.link, indexes[n - 1]), 100 + n) << n;
    }
    EXPECT_EQ(layout::FindLinkFromByIndex(*set.link, 2), 0u);
    EXPECT_EQ(layout::FindLinkFromByIndex(*set.link, 0), 0u);
}

}  // namespace
