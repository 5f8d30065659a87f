// Storing texts and setting flags by the layout's rules, read back byte for byte from the files.
#include "layout/link_writes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codepage/cp1251.h"
#include "layout/link_record.h"
#include "tests/layout/opened_set.h"
#include "tests/support/test_database.h"

namespace {

constexpr int kSetM = 0;
constexpr uint32_t kOldStamp = 0x306E63C5;  // 2004-03-14 12:30:10
constexpr uint32_t kNewStamp = 0x5A8F6000;
constexpr uint8_t kUnusedBits = 0xE0;  // bits 5-7, kept by every write

void AppendWord(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void PutWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) {
        bytes.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
    }
}

// The characters of a UTF-8 text in code page 1251 and the terminating zero.
void AppendText(std::vector<uint8_t>& bytes, const std::string& utf8) {
    const std::string text = cp1251::FromUtf8Literal(utf8);
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
}

layout::WriteError Store(CDbfTable& link, uint32_t n, const char* field, const std::string& utf8) {
    const std::string text = cp1251::FromUtf8Literal(utf8);
    return layout::StoreText(link, n, field, text.c_str(), layout::StoredLength(text), kNewStamp);
}

class LinkWrites : public ::testing::Test {
protected:
    StoredLinkRecord Record(uint32_t n) const { return m_db.ReadLinkRecord(kSetM, n); }

    TestDatabase m_db;
};

TEST_F(LinkWrites, SavingAndReplacingATranslationAppendsBlocksAndChainsTheOldOne) {
    constexpr uint32_t kWord0 = 0x12345678;
    constexpr uint32_t kEarlierReleased = 0x28;
    TestTableSet contents = NumberedTableSet(3);
    contents.records[0].translation.clear();
    contents.records[0].comment.clear();
    contents.records[0].flags = kUnusedBits | layout::kFlagTranslated;
    contents.records[0].timestamp = kOldStamp;
    contents.linkStoreSize = 1001;
    contents.linkStoreWord0 = kWord0;
    contents.releasedChain = kEarlierReleased;
    m_db.WriteTableSet(kSetM, contents);
    std::vector<uint8_t> expected = m_db.ReadLinkStore(kSetM);
    const StoredLinkRecord second = Record(2);
    OpenedSet set;
    ASSERT_TRUE(set.IsOpen());

    EXPECT_FALSE(Store(*set.link, 1, layout::kLinkText, "Кошка"));
    expected.resize(1008, 0);  // zero bytes up to the next multiple of 8
    AppendWord(expected, 6);   // 5 characters and the zero
    AppendText(expected, "Кошка");
    EXPECT_EQ(m_db.ReadLinkStore(kSetM), expected);

    EXPECT_FALSE(Store(*set.link, 1, layout::kLinkText, "Кот"));
    PutWord(expected, 4, 1008);                 // the chain's head is the released block
    PutWord(expected, 1012, kEarlierReleased);  // which names the one released before it
    expected.resize(1024, 0);
    AppendWord(expected, 4);
    AppendText(expected, "Кот");
    EXPECT_EQ(m_db.ReadLinkStore(kSetM), expected);

    const StoredLinkRecord first = Record(1);
    EXPECT_EQ(first.text, 1024u);
    EXPECT_EQ(first.comment, 0u);
    EXPECT_EQ(first.flags, kUnusedBits | layout::kFlagHasTranslation | layout::kFlagTranslated);
    EXPECT_EQ(first.timestamp, kNewStamp);
    EXPECT_EQ(Record(2).text, second.text);
    EXPECT_EQ(Record(2).timestamp, second.timestamp);
    EXPECT_EQ(layout::ReadStoredText(set.link, 1, layout::kLinkText),
              cp1251::FromUtf8Literal("Кот"));
}

TEST_F(LinkWrites, ClearingACommentStoresAnEmptyBlockClearsItsBitAndReleasesTheOld) {
    TestTableSet contents = NumberedTableSet(2);
    contents.records[1].flags = kUnusedBits | layout::kFlagHasComment | layout::kFlagHasTranslation;
    m_db.WriteTableSet(kSetM, contents);
    const StoredLinkRecord before = Record(2);
    const size_t storeSize = m_db.ReadLinkStore(kSetM).size();
    OpenedSet set;

    EXPECT_FALSE(Store(*set.link, 2, layout::kLinkComment, ""));

    const StoredLinkRecord after = Record(2);
    EXPECT_EQ(after.flags, kUnusedBits | layout::kFlagHasTranslation);
    EXPECT_EQ(after.comment, (storeSize + 7) / 8 * 8);
    EXPECT_EQ(after.text, before.text);
    const std::vector<uint8_t> store = m_db.ReadLinkStore(kSetM);
    EXPECT_EQ(store.size(), after.comment + 4u);  // a length word of 0 and nothing after it
    EXPECT_EQ(store[4] | store[5] << 8, static_cast<int>(before.comment));
    EXPECT_EQ(layout::ReadStoredText(set.link, 2, layout::kLinkComment), "");
}

TEST_F(LinkWrites, AnOffsetThatNamesNoWholeBlockIsNotReleased) {
    TestTableSet contents = NumberedTableSet(2);
    contents.records[0].rawTextOffset = 0x10000;  // past the end of the store
    contents.releasedChain = 0;
    m_db.WriteTableSet(kSetM, contents);
    OpenedSet set;

    EXPECT_FALSE(Store(*set.link, 1, layout::kLinkText, "Новый"));

    const std::vector<uint8_t> store = m_db.ReadLinkStore(kSetM);
    EXPECT_EQ(store[4] | store[5] << 8 | store[6] << 16 | store[7] << 24, 0);
    EXPECT_EQ(layout::ReadStoredText(set.link, 1, layout::kLinkText),
              cp1251::FromUtf8Literal("Новый"));
}

TEST_F(LinkWrites, WhatCannotBeStoredIsRefusedWithoutTouchingAFile) {
    m_db.WriteTableSet(kSetM, NumberedTableSet(2));
    const std::vector<uint8_t> store = m_db.ReadLinkStore(kSetM);
    const std::vector<uint8_t> table = m_db.ReadLinkTableBody(kSetM);
    OpenedSet set;
    struct Case {
        const char* name;
        uint32_t record;
        const char* field;
    };
    for (const Case& test : {Case{"record 0", 0, layout::kLinkText},
                             Case{"a record past the count", 3, layout::kLinkText},
                             Case{"a field that holds no text", 1, layout::kLinkBlock},
                             Case{"a field the table lacks", 1, "NOTE"}}) {
        const layout::WriteError error = Store(*set.link, test.record, test.field, "Текст");
        EXPECT_TRUE(error.refused) << test.name;
    }
    // The English store is mapped, not open as a file.
    EXPECT_TRUE(Store(*set.english, 1, layout::kLinkText, "Текст").refused);
    EXPECT_EQ(m_db.ReadLinkStore(kSetM), store);
    EXPECT_EQ(m_db.ReadLinkTableBody(kSetM), table);
}

TEST_F(LinkWrites, StateFlagsKeepTheOtherBitsAndAreNotWrittenWhenUnchanged) {
    TestTableSet contents = NumberedTableSet(1);
    contents.records[0].flags = kUnusedBits | layout::kFlagHasComment | layout::kFlagChecked;
    contents.records[0].timestamp = kOldStamp;
    m_db.WriteTableSet(kSetM, contents);
    OpenedSet set;

    EXPECT_FALSE(layout::SetStateFlags(*set.link, 1, layout::kFlagChecked, kNewStamp));
    EXPECT_EQ(Record(1).timestamp, kOldStamp);

    EXPECT_FALSE(layout::SetStateFlags(*set.link, 1, layout::kFlagTranslated | 0xF8, kNewStamp));
    EXPECT_EQ(Record(1).flags, kUnusedBits | layout::kFlagHasComment | layout::kFlagTranslated);
    EXPECT_EQ(Record(1).timestamp, kNewStamp);
}

TEST_F(LinkWrites, FlagBitsChangeWithoutATimeStamp) {
    TestTableSet contents = NumberedTableSet(1);
    contents.records[0].flags = kUnusedBits;
    contents.records[0].timestamp = kOldStamp;
    m_db.WriteTableSet(kSetM, contents);
    OpenedSet set;

    EXPECT_FALSE(layout::SetFlagBits(*set.link, 1, layout::kFlagHasComment, true));
    EXPECT_EQ(Record(1).flags, kUnusedBits | layout::kFlagHasComment);
    EXPECT_FALSE(layout::SetFlagBits(*set.link, 1, kUnusedBits, false));
    EXPECT_EQ(Record(1).flags, layout::kFlagHasComment);
    EXPECT_EQ(Record(1).timestamp, kOldStamp);
}

TEST_F(LinkWrites, HeadersAreWrittenBackForTheTablesOpenForWriting) {
    TestTableSet contents = NumberedTableSet(3);
    m_db.WriteTableSet(kSetM, contents);
    const std::vector<uint8_t> englishBefore = ReadWholeFile(layout::kTableSets[kSetM].english.dbf);
    OpenedSet set;
    set.link->SetCurrentRecord(3);

    EXPECT_FALSE(layout::WriteHeaders({set.english, set.link, nullptr}));

    EXPECT_EQ(m_db.ReadSavedPosition(kSetM), 3u);
    EXPECT_EQ(ReadWholeFile(layout::kTableSets[kSetM].english.dbf), englishBefore);
}

TEST(SameText, LineEndsDoNotCount) {
    EXPECT_TRUE(layout::SameText("a\r\nb", "a\nb"));
    EXPECT_TRUE(layout::SameText("a\rb\r", "a\nb\n"));
    EXPECT_FALSE(layout::SameText("a\r\nb", "a\n\nb"));
    EXPECT_FALSE(layout::SameText("a b", "a\nb"));
}

}  // namespace
