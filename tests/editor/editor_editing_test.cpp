// Editing and saving in the main window: the text store byte for byte after saving and
// replacing texts, the "Last chance!" questions, and the state checkboxes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <ctime>
#include <string>
#include <vector>

#include "codepage/cp1251.h"
#include "tests/editor/editor_window_fixture.h"
#include "tests/platform/window_support.h"

namespace {

constexpr int kSetM = 0;
constexpr uint32_t kOldStamp = 0x306E63C5;  // 2004-03-14 12:30:10
constexpr uint8_t kUnusedBits = 0xE0;       // bits 5-7, kept by every write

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

uint32_t StampNow() {
    return layout::MakeTimestamp(std::time(nullptr));
}

class Editing : public EditorWindowFixture {
protected:
    void Replace(int id, const std::string& utf8) {
        Clear(id);
        Type(id, utf8);
    }
    StoredLinkRecord Record(uint32_t n) const { return m_db.ReadLinkRecord(kSetM, n); }
};

TEST_F(Editing, SavingAndReplacingATranslationAppendsBlocksAndChainsTheOldOne) {
    constexpr uint32_t kWord0 = 0x12345678;
    constexpr uint32_t kEarlierReleased = 0x28;
    TestTableSet contents = NumberedTableSet(3);
    contents.records[0].translation.clear();
    contents.records[0].comment.clear();
    contents.records[0].flags = kUnusedBits | layout::kFlagTranslated;
    contents.records[0].timestamp = kOldStamp;
    contents.savedPosition = 1;
    contents.linkStoreSize = 1001;
    contents.linkStoreWord0 = kWord0;
    contents.releasedChain = kEarlierReleased;
    m_db.WriteTableSet(kSetM, contents);
    std::vector<uint8_t> expected = m_db.ReadLinkStore(kSetM);
    ASSERT_EQ(expected.size(), 1001u);
    const StoredLinkRecord second = Record(2);
    ASSERT_TRUE(Open());

    Replace(res::IDC_RUSSIAN, "Кошка");
    Click(res::IDC_UPDATE);

    expected.resize(1008, 0);  // zero bytes up to the next multiple of 8
    AppendWord(expected, 6);   // 5 characters and the zero
    AppendText(expected, "Кошка");
    ASSERT_EQ(expected.size(), 1018u);
    EXPECT_EQ(m_db.ReadLinkStore(kSetM), expected);

    const uint32_t earliest = StampNow();
    Replace(res::IDC_RUSSIAN, "Кот");
    Click(res::IDC_UPDATE);
    const uint32_t latest = StampNow();

    PutWord(expected, 4, 1008);                 // the chain's head is the released block
    PutWord(expected, 1012, kEarlierReleased);  // which names the one released before it
    expected.resize(1024, 0);
    AppendWord(expected, 4);
    AppendText(expected, "Кот");
    EXPECT_EQ(m_db.ReadLinkStore(kSetM), expected);
    EXPECT_TRUE(Questions().empty());

    Close();
    const StoredLinkRecord first = Record(1);
    EXPECT_EQ(first.text, 1024u);
    EXPECT_EQ(first.comment, 0u);
    EXPECT_EQ(first.flags, kUnusedBits | layout::kFlagHasTranslation | layout::kFlagTranslated);
    EXPECT_GE(first.timestamp, earliest);
    EXPECT_LE(first.timestamp, latest);
    EXPECT_EQ(Record(2).text, second.text);
    EXPECT_EQ(Record(2).timestamp, second.timestamp);
}

TEST_F(Editing, ClearingACommentStoresAnEmptyBlockAndClearsItsBit) {
    TestTableSet contents = NumberedTableSet(3);
    contents.records[1].flags = kUnusedBits | layout::kFlagHasComment | layout::kFlagHasTranslation;
    contents.savedPosition = 2;
    m_db.WriteTableSet(kSetM, contents);
    const StoredLinkRecord before = Record(2);
    const std::vector<uint8_t> storeBefore = m_db.ReadLinkStore(kSetM);
    ASSERT_TRUE(Open());

    Clear(res::IDC_COMMENT);
    Click(res::IDC_UPDATE);
    Click(res::IDC_FORWARD);
    Click(res::IDC_BACK);

    EXPECT_EQ(Text(res::IDC_COMMENT), "");
    EXPECT_EQ(Text(res::IDC_RUSSIAN), "Перевод 2");
    EXPECT_TRUE(Questions().empty());  // the empty comment is the stored one now
    Close();
    const StoredLinkRecord after = Record(2);
    EXPECT_EQ(after.flags, kUnusedBits | layout::kFlagHasTranslation);
    EXPECT_EQ(after.text, before.text);

    std::vector<uint8_t> expected = storeBefore;
    PutWord(expected, 4, before.comment);
    PutWord(expected, before.comment + 4, 0);  // the chain was empty
    expected.resize((storeBefore.size() + 7) / 8 * 8, 0);
    EXPECT_EQ(after.comment, expected.size());
    AppendWord(expected, 0);  // a block of length 0
    EXPECT_EQ(m_db.ReadLinkStore(kSetM), expected);
}

TEST_F(Editing, UpdateWithNothingChangedWritesNothing) {
    TestTableSet contents = NumberedTableSet(3);
    contents.savedPosition = 2;
    m_db.WriteTableSet(kSetM, contents);
    const std::vector<uint8_t> body = m_db.ReadLinkTableBody(kSetM);
    const std::vector<uint8_t> store = m_db.ReadLinkStore(kSetM);
    ASSERT_TRUE(Open());

    Click(res::IDC_UPDATE);

    Close();
    EXPECT_EQ(m_db.ReadLinkTableBody(kSetM), body);
    EXPECT_EQ(m_db.ReadLinkStore(kSetM), store);
}

TEST_F(Editing, AnOffsetThatNamesNoBlockIsNotReleased) {
    TestTableSet contents = NumberedTableSet(3);
    contents.records[0].rawTextOffset = 12;  // not a multiple of 8
    contents.savedPosition = 1;
    m_db.WriteTableSet(kSetM, contents);
    const std::vector<uint8_t> store = m_db.ReadLinkStore(kSetM);
    ASSERT_TRUE(Open());
    ASSERT_EQ(Text(res::IDC_RUSSIAN), "");

    Type(res::IDC_RUSSIAN, "Новый");
    Click(res::IDC_UPDATE);

    Close();
    const std::vector<uint8_t> after = m_db.ReadLinkStore(kSetM);
    ASSERT_GT(after.size(), store.size());
    EXPECT_EQ(std::vector<uint8_t>(after.begin(), after.begin() + store.size()), store);
    EXPECT_EQ(m_db.ReadLinkText(kSetM, Record(1).text), "Новый");
}

// The translation's control gives every line end back as "\r\n", as the native control does;
// a translation stored with other line ends counts as unchanged and stays as it is.
TEST_F(Editing, ATranslationWithOtherLineEndsCountsAsUnchanged) {
    TestTableSet contents = NumberedTableSet(3);
    contents.records[0].translation = "Line one\nLine two\rLine three";
    contents.records[1].translation = "Строка 1\r\nСтрока 2";
    contents.savedPosition = 1;
    m_db.WriteTableSet(kSetM, contents);
    const std::vector<uint8_t> body = m_db.ReadLinkTableBody(kSetM);
    const std::vector<uint8_t> store = m_db.ReadLinkStore(kSetM);
    ASSERT_TRUE(Open());
    ASSERT_EQ(Text(res::IDC_RUSSIAN), "Line one\r\nLine two\r\nLine three");

    Click(res::IDC_FORWARD);
    ASSERT_EQ(Text(res::IDC_RUSSIAN), "Строка 1\r\nСтрока 2");
    Click(res::IDC_FORWARD);
    Click(res::IDC_UPDATE);

    EXPECT_TRUE(Questions().empty());
    Close();
    EXPECT_EQ(m_db.ReadLinkTableBody(kSetM), body);
    EXPECT_EQ(m_db.ReadLinkStore(kSetM), store);
}

// What a damaged record shows is no edit: a "LINK TO" that names no record shows no texts, and
// moving on neither asks "Last chance!" nor writes the empty texts over the record's own; a
// text with a control character comes back from its control as the file holds it or not, and
// either way was not edited.
TEST_F(Editing, WhatADamagedRecordShowsIsNoEdit) {
    TestTableSet contents = NumberedTableSet(3);
    contents.records[0].linkTo = 99;
    contents.records[1].translation = "Перевод \x01 с управляющим знаком";
    contents.savedPosition = 1;
    m_db.WriteTableSet(kSetM, contents);
    const std::vector<uint8_t> body = m_db.ReadLinkTableBody(kSetM);
    const std::vector<uint8_t> store = m_db.ReadLinkStore(kSetM);
    ASSERT_TRUE(Open());
    ASSERT_EQ(Text(res::IDC_RUSSIAN), "");

    Click(res::IDC_FORWARD);
    Click(res::IDC_FORWARD);

    EXPECT_TRUE(Questions().empty());
    Close();
    EXPECT_EQ(m_db.ReadLinkTableBody(kSetM), body);
    EXPECT_EQ(m_db.ReadLinkStore(kSetM), store);
}

// Edited, a translation is stored with the "\r\n" line ends the control gives back, whatever
// line ends it was stored with.
TEST_F(Editing, AnEditedMultiLineTranslationIsStoredWithCarriageReturnLineFeeds) {
    TestTableSet contents = NumberedTableSet(3);
    contents.records[0].translation = "Строка 1\r\nСтрока 2";
    contents.records[1].translation = "Строка 1\nСтрока 2";
    contents.savedPosition = 1;
    m_db.WriteTableSet(kSetM, contents);
    ASSERT_TRUE(Open());

    for (int record = 1; record <= 2; ++record) {
        QTest::keyClick(Control(res::IDC_RUSSIAN), Qt::Key_End, Qt::ControlModifier);
        Type(res::IDC_RUSSIAN, "!");
        Click(res::IDC_UPDATE);
        Click(res::IDC_FORWARD);
    }

    EXPECT_TRUE(Questions().empty());
    Close();
    EXPECT_EQ(m_db.ReadLinkText(kSetM, Record(1).text), "Строка 1\r\nСтрока 2!");
    EXPECT_EQ(m_db.ReadLinkText(kSetM, Record(2).text), "Строка 1\r\nСтрока 2!");
}

// An edit of record 2, then ">", and the answer to "Last chance!".
struct QuestionCase {
    const char* name;
    bool translation;
    bool comment;
    int answer;
    const char* question;
};

constexpr const char* kBothChanged =
    "Комментарий к записи и перевод текста были изменены.\nСохранить изменения?\n\n"
    "При ответе 'No', все измения будут утеряны.";
constexpr const char* kCommentChanged =
    "Комментарий к записи был изменен.\nСохранить изменения?\n\n"
    "При ответе 'No', все измения будут утеряны.";
constexpr const char* kTranslationChanged =
    "Перевод текста был изменен.\nСохранить изменения?\n\n"
    "При ответе 'No', все измения будут утеряны.";

class LastChance : public Editing, public testing::WithParamInterface<QuestionCase> {};

TEST_P(LastChance, AsksWhatChangedAndSavesOnlyOnYes) {
    const QuestionCase& edit = GetParam();
    TestTableSet contents = NumberedTableSet(3);
    contents.savedPosition = 2;
    m_db.WriteTableSet(kSetM, contents);
    const StoredLinkRecord before = Record(2);
    ASSERT_TRUE(Open());
    if (edit.translation) {
        Replace(res::IDC_RUSSIAN, "Новый перевод");
    }
    if (edit.comment) {
        Replace(res::IDC_COMMENT, "New note");
    }
    m_boxes.QueueAnswers({edit.answer});

    Click(res::IDC_FORWARD);

    ASSERT_EQ(Questions().size(), 1u);
    EXPECT_EQ(Questions()[0].caption, "Last chance!");
    EXPECT_EQ(cp1251::ToUtf8(Questions()[0].text), edit.question);
    EXPECT_EQ(Questions()[0].type, UINT(MB_YESNO | MB_ICONERROR));
    EXPECT_EQ(Position(), "3 / 3");
    Click(res::IDC_BACK);
    const bool saved = edit.answer == IDYES;
    EXPECT_EQ(Text(res::IDC_RUSSIAN), saved && edit.translation ? "Новый перевод" : "Перевод 2");
    EXPECT_EQ(Text(res::IDC_COMMENT), saved && edit.comment ? "New note" : "Note 2");
    EXPECT_EQ(Questions().size(), 1u);

    Close();
    const StoredLinkRecord after = Record(2);
    EXPECT_EQ(after.text != before.text, saved && edit.translation);
    EXPECT_EQ(after.comment != before.comment, saved && edit.comment);
    EXPECT_EQ(after.timestamp != before.timestamp, saved);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, LastChance,
    testing::Values(QuestionCase{"TranslationYes", true, false, IDYES, kTranslationChanged},
                    QuestionCase{"TranslationNo", true, false, IDNO, kTranslationChanged},
                    QuestionCase{"CommentYes", false, true, IDYES, kCommentChanged},
                    QuestionCase{"CommentNo", false, true, IDNO, kCommentChanged},
                    QuestionCase{"BothYes", true, true, IDYES, kBothChanged},
                    QuestionCase{"BothNo", true, true, IDNO, kBothChanged}),
    [](const testing::TestParamInfo<QuestionCase>& info) { return info.param.name; });

// "Last chance!" has no Cancel: Escape and the close request leave it asking on the record
// edited, and only the answer (Yes here) moves on, saving the edit.
TEST_F(Editing, EscapeAndTheCloseRequestDoNotAnswerLastChance) {
    TestTableSet contents = NumberedTableSet(3);
    contents.savedPosition = 2;
    m_db.WriteTableSet(kSetM, contents);
    ASSERT_TRUE(Open());
    Replace(res::IDC_RUSSIAN, "Новый перевод");
    bool stillAsking = false;
    {
        const DesktopMessageBoxes desktop;
        QTimer::singleShot(0, [&] {
            QMessageBox* box = window_support::ShownMessageBox();
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box, Qt::Key_Escape);
            box->close();
            QApplication::processEvents();
            stillAsking = box->isVisible() && Position() == "2 / 3";
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        });
        Click(res::IDC_FORWARD);
    }
    EXPECT_TRUE(stillAsking);
    EXPECT_EQ(Position(), "3 / 3");
    Close();
    EXPECT_EQ(m_db.ReadLinkText(kSetM, Record(2).text), "Новый перевод");
}

TEST_F(Editing, ATwinShowingAnotherTranslationIsOfferedItAsItsOwn) {
    TestTableSet contents = NumberedTableSet(3);
    contents.records[0].linkTo = 3;
    contents.records[0].translation.clear();
    contents.records[0].comment.clear();
    contents.records[2].comment.clear();
    contents.savedPosition = 1;
    m_db.WriteTableSet(kSetM, contents);
    const StoredLinkRecord linked = Record(3);
    ASSERT_TRUE(Open());
    ASSERT_EQ(Text(res::IDC_RUSSIAN), "Перевод 3");

    Click(res::IDC_FORWARD);

    ASSERT_EQ(Questions().size(), 1u);
    EXPECT_EQ(cp1251::ToUtf8(Questions()[0].text), kTranslationChanged);
    Close();
    const StoredLinkRecord twin = Record(1);
    EXPECT_EQ(m_db.ReadLinkText(kSetM, twin.text), "Перевод 3");
    EXPECT_NE(twin.text, linked.text);
    EXPECT_EQ(twin.comment, 0u);
    EXPECT_EQ(twin.flags, layout::kFlagHasTranslation);
    EXPECT_EQ(twin.linkTo, 3u);
    EXPECT_EQ(Record(3).text, linked.text);
}

// A checkbox clicked twice on a record with these flags.
struct TickCase {
    const char* name;
    int box;
    uint8_t flags;
    uint8_t afterFirstClick;
};

class Tick : public Editing, public testing::WithParamInterface<TickCase> {};

TEST_P(Tick, WritesTheBitAtOnceAndStampsEachClick) {
    const TickCase& tick = GetParam();
    TestTableSet contents = NumberedTableSet(3);
    contents.records[1].flags = tick.flags;
    contents.records[1].timestamp = kOldStamp;
    contents.savedPosition = 2;
    m_db.WriteTableSet(kSetM, contents);
    const std::vector<uint8_t> store = m_db.ReadLinkStore(kSetM);
    ASSERT_TRUE(Open());

    Click(tick.box);
    // The Link table is a shared mapping of its file: what the window wrote reads back at once.
    EXPECT_EQ(Record(2).flags, tick.afterFirstClick);
    const uint32_t earliest = StampNow();
    Click(tick.box);
    const uint32_t latest = StampNow();

    EXPECT_TRUE(Questions().empty());
    Close();
    const StoredLinkRecord after = Record(2);
    EXPECT_EQ(after.flags, tick.flags);
    EXPECT_GE(after.timestamp, earliest);
    EXPECT_LE(after.timestamp, latest);
    EXPECT_EQ(m_db.ReadLinkStore(kSetM), store);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, Tick,
    testing::Values(TickCase{"Translated", res::IDC_TRANSLATED, 0xE8, 0xE9},
                    TickCase{"Checked", res::IDC_CHECKED, 0xE8, 0xEA},
                    TickCase{"Bookmark", res::IDC_BOOKMARK, 0xE8, 0xEC},
                    TickCase{"UntickedFirstOnAFullByte", res::IDC_TRANSLATED, 0xFF, 0xFE}),
    [](const testing::TestParamInfo<TickCase>& info) { return info.param.name; });

}  // namespace
