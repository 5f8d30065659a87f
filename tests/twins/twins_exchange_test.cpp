// Finding a left row's partner, and the writes of "&Sync", "&Up" and "&Dn", checked in the
// files.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/recording_file_system.h"
#include "tests/support/table_file.h"
#include "tests/support/temp_dir.h"
#include "tests/twins/twins_window_fixture.h"

namespace {

// Every Link field LinkTable reads, so a change to any field of any record shows in the
// comparison.
constexpr const char* kLinkFields[] = {
    layout::kLinkRecordNum, layout::kLinkIndexFrom, layout::kLinkLinkFrom, layout::kLinkLinkTo,
    layout::kLinkLinkCount, layout::kLinkText,      layout::kLinkComment,  layout::kLinkBlock,
    layout::kLinkFlags,     layout::kLinkTimestamp};

using LinkRecord = std::map<std::string, uint32_t>;

// Fixture that adds snapshots of the Link table and of the Mapper's notes, plus a queue of
// message-box answers.
class TwinsExchange : public TwinsWindowFixture {
protected:
    // Records whose every field differs from the others', so that a value moved to the wrong
    // field or record shows.
    static TestTableSet StampedSet(int count) {
        TestTableSet set = NumberedTableSet(count);
        for (int n = 0; n < count; ++n) {
            // Flags 0xE0, 0xE1 and so on, and timestamps one apart for each record.
            set.records[size_t(n)].flags = uint8_t(0xE0 | n);
            set.records[size_t(n)].block = uint8_t(n / 2);
            set.records[size_t(n)].timestamp = 0x306E63C5u + uint32_t(n);
        }
        return set;
    }

    // Every field of every Link record, as the file holds them.
    std::vector<LinkRecord> LinkTable(uint32_t count) {
        // Element n - 1 holds record n.
        std::vector<LinkRecord> records(count);
        for (uint32_t n = 1; n <= count; ++n) {
            for (const char* field : kLinkFields) {
                records[n - 1][field] = table_file::FieldUInt(kLinkFile, n, field);
            }
        }
        return records;
    }

    // MapperLinkFrom of keys 1 to count, which is 0 where nothing has been noted.
    std::vector<uint32_t> MapperNotes(uint32_t count) {
        std::vector<uint32_t> notes;
        for (uint32_t key = 1; key <= count; ++key) {
            notes.push_back(MapperLinkFrom(key));
        }
        return notes;
    }

    // Queues one answer for the next question the window asks.
    void Answer(int answer) { m_boxes.QueueAnswers({answer}); }
};

TEST_F(TwinsExchange, PartnerIsFoundByTheUnsignedIndex) {
    // Record n gets "INDEX FROM" from the list below and "LINK FROM" 10 n; the column is ascending
    // only when read unsigned.
    m_db.WriteTableSet(0, NumberedTableSet(6));
    const uint32_t indexes[] = {1, 2, 3, 4, 0x80000000u, 0xFFFFFFFFu};  // ascending unsigned
    for (uint32_t n = 1; n <= 6; ++n) {
        table_file::SetFieldUInt(kLinkFile, n, layout::kLinkIndexFrom, indexes[n - 1]);
        table_file::SetFieldUInt(kLinkFile, n, layout::kLinkLinkFrom, 10 * n);
    }
    ASSERT_TRUE(OpenTwins());
    struct Case {
        uint32_t index;
        uint32_t linkFrom;
    };
    // 0x7FFFFFFF lies between 4 and 0x80000000 and, like 0 and 5, is carried by no record, so all
    // three give 0.
    const Case cases[] = {{1, 10},           {3, 30},          {4, 40}, {0x80000000u, 50},
                          {0xFFFFFFFFu, 60}, {0x7FFFFFFFu, 0}, {0, 0},  {5, 0}};
    for (const Case& test : cases) {
        EXPECT_EQ(m_twins.FindLinkFromByIndex(test.index), test.linkFrom) << test.index;
    }
}

TEST_F(TwinsExchange, ShortLinkTableIsSearchedOnlyAsFarAsItsWholeRecords) {
    m_db.WriteTableSet(0, NumberedTableSet(6));
    for (uint32_t n = 1; n <= 6; ++n) {
        table_file::SetFieldUInt(kLinkFile, n, layout::kLinkLinkFrom, 10 * n);
    }
    // Cut the file in the middle of record 4: the header still counts 6 records.
    const std::vector<uint8_t> file = ReadWholeFile(kLinkFile);
    // The code reads two little-endian 16-bit header fields, at bytes 8 and 10, as the header's
    // length and each record's length.
    const size_t headerLength = file.at(8) | file.at(9) << 8;
    const size_t recordLength = file.at(10) | file.at(11) << 8;
    // Header plus three and a half records: records 1 to 3 are whole and record 4 is cut.
    std::filesystem::resize_file(kLinkFile, headerLength + 3 * recordLength + recordLength / 2);
    ASSERT_TRUE(OpenTwins());

    // Indexes 2 and 3 fall in whole records; 4 is in the cut record and 6 lies past the end, so
    // both of those give 0.
    EXPECT_EQ(m_twins.FindLinkFromByIndex(2), 20u);
    EXPECT_EQ(m_twins.FindLinkFromByIndex(3), 30u);
    EXPECT_EQ(m_twins.FindLinkFromByIndex(4), 0u);
    EXPECT_EQ(m_twins.FindLinkFromByIndex(6), 0u);
}

TEST_F(TwinsExchange, NothingIsFoundOrWrittenWithoutAnOpenSet) {
    m_db.WriteTableSet(0, NumberedTableSet(3));
    // Without the Russian table the set does not open.
    m_db.RemoveFile(layout::kTableSets[0].russian.dbf);
    ASSERT_TRUE(OpenTwins());
    EXPECT_EQ(m_twins.FindLinkFromByIndex(1), 0u);
    m_twins.SwapLinkTo(1, 2);
    m_twins.SetMapperLinkFrom(1, 2);
    // Neither call changed anything: record 1 still links to 1 and has no Mapper note.
    EXPECT_EQ(m_db.ReadLinkRecord(0, 1).linkTo, 1u);
    EXPECT_EQ(MapperLinkFrom(1), 0u);
}

TEST_F(TwinsExchange, ClickOnALeftRowBringsItsPartnerToTheTopOfTheRightList) {
    m_db.WriteTableSet(0, NumberedTableSet(300));
    // Link record 10, which left row 9 stands for, names right record 120.
    table_file::SetFieldUInt(kLinkFile, 10, layout::kLinkLinkFrom, 120);
    ASSERT_TRUE(OpenTwins());

    ClickText(kLeft, 9, Qt::LeftButton);
    // Row 119 holds record 120; it is selected and scrolled to the top, while focus stays on the
    // left list.
    EXPECT_EQ(SelectionMark(kRight), 119);
    EXPECT_TRUE(IsSelected(kRight, 119));
    EXPECT_EQ(TopRow(kRight), 119);
    EXPECT_EQ(QApplication::focusWidget(), List(kLeft));
}

TEST_F(TwinsExchange, PartnerNearTheEndIsShownWithTheLastPage) {
    m_db.WriteTableSet(0, NumberedTableSet(300));
    table_file::SetFieldUInt(kLinkFile, 1, layout::kLinkLinkFrom, 299);
    ASSERT_TRUE(OpenTwins());

    ClickText(kLeft, 0, Qt::LeftButton);
    EXPECT_EQ(SelectionMark(kRight), 298);
    // Record 299 is row 298, too near the end to be the top row, so the list shows its last page:
    // the top row is 300 minus the rows per page.
    EXPECT_EQ(TopRow(kRight), 300 - m_twins.m_listRight.GetCountPerPage());
}

// A source index that no Link record carries, and a "LINK FROM" that names no row, leave the
// right list as it was.
TEST_F(TwinsExchange, PartnerThatNamesNoRowLeavesTheRightListAlone) {
    // English record 2's index 1000 is carried by no Link record; Link record 3 names record 6,
    // past the five rows, and record 4 names 0.
    m_db.WriteTableSet(0, NumberedTableSet(5));
    table_file::SetFieldUInt(kEnglishFile, 2, layout::kEnglishIndex, 1000);
    table_file::SetFieldUInt(kLinkFile, 3, layout::kLinkLinkFrom, 6);
    table_file::SetFieldUInt(kLinkFile, 4, layout::kLinkLinkFrom, 0);
    ASSERT_TRUE(OpenTwins());
    // Right row 4 is selected first so that any move of the right list would show.
    ClickText(kRight, 4, Qt::LeftButton);

    for (int row : {1, 2, 3}) {
        ClickText(kLeft, row, Qt::LeftButton);
        EXPECT_EQ(SelectionMark(kRight), 4) << row;
        EXPECT_TRUE(IsSelected(kRight, 4)) << row;
    }
}

TEST_F(TwinsExchange, SyncAsksFirstAndNoChangesNothing) {
    m_db.WriteTableSet(0, StampedSet(10));
    ASSERT_TRUE(OpenTwins());
    const std::vector<uint8_t> before = m_db.ReadLinkTableBody(0);
    // Right-clicks mark left row 2 and right row 6, which gives each of them mark 2.
    ClickMark(kLeft, 2, Qt::RightButton);
    ClickMark(kRight, 6, Qt::RightButton);
    Answer(IDNO);
    ClickTwins(res::IDC_TWINS_SYNC);

    ASSERT_EQ(Questions().size(), 1u);
    const MessageBoxRequest& question = Questions()[0];
    // The question counts rows from 1: right row 6 is record [7] and left row 2 is record [3].
    EXPECT_EQ(question.text,
              "Sure?\n\nIf you answer 'YES', right panel will be synchronized with left panel."
              "\n\nRecord [7] on right panel will be set as record [3] and vise versa.");
    EXPECT_EQ(question.caption, "Last chance!");
    // MB_DEFBUTTON2 makes "No" the default button.
    EXPECT_EQ(question.type, MB_YESNO | MB_ICONHAND | MB_DEFBUTTON2);
    EXPECT_EQ(question.owner, m_twins.GetSafeHwnd());

    // Answering no leaves the Link body, the Mapper, both marks and the Sync button as they were.
    EXPECT_EQ(m_db.ReadLinkTableBody(0), before);
    EXPECT_EQ(MapperNotes(10), std::vector<uint32_t>(10, 0));
    EXPECT_EQ(Mark(kLeft, 2), 2);
    EXPECT_EQ(Mark(kRight, 6), 2);
    EXPECT_TRUE(IsEnabled(res::IDC_TWINS_SYNC));
}

TEST_F(TwinsExchange, SyncExchangesTheLinksOfTheMarkedRowsAndNotesThemInTheMapper) {
    m_db.WriteTableSet(0, StampedSet(10));
    ASSERT_TRUE(OpenTwins());
    std::vector<LinkRecord> expected = LinkTable(10);
    ClickMark(kLeft, 2, Qt::RightButton);
    ClickMark(kRight, 6, Qt::RightButton);
    Answer(IDYES);
    ClickTwins(res::IDC_TWINS_SYNC);

    // Only the "LINK TO" values of records 3 and 7 trade places.
    expected[2][layout::kLinkLinkTo] = 7;
    expected[6][layout::kLinkLinkTo] = 3;
    EXPECT_EQ(LinkTable(10), expected);  // "TIMESTAMP", "FLAGS", "TEXT", "COMMENT" untouched
    // The Mapper notes each record's new "LINK TO" under that record's key: 7 at key 3 and 3 at
    // key 7.
    EXPECT_EQ(MapperNotes(10), (std::vector<uint32_t>{0, 0, 7, 0, 0, 0, 3, 0, 0, 0}));

    // The two rows' "To" and "Text" cells trade places; the left panel stays.
    EXPECT_EQ(Cell(kRight, 2, 4), "7");
    EXPECT_EQ(Cell(kRight, 2, 6), "Перевод 7");
    EXPECT_EQ(Cell(kRight, 6, 4), "3");
    EXPECT_EQ(Cell(kRight, 6, 6), "Перевод 3");
    EXPECT_EQ(Cell(kLeft, 2, 3), "Source 3");

    // Both marks drop to 1, Sync is disabled, and both lists select row 2, the left list's marked
    // row.
    EXPECT_EQ(Mark(kLeft, 2), 1);
    EXPECT_EQ(Mark(kRight, 6), 1);
    EXPECT_FALSE(IsEnabled(res::IDC_TWINS_SYNC));
    for (int list : {kLeft, kRight}) {
        EXPECT_EQ(SelectionMark(list), 2);
        EXPECT_TRUE(IsSelected(list, 2));
    }
}

TEST_F(TwinsExchange, AFailedSyncIsToldAndChangesNoFileAndNoSelection) {
    m_db.WriteTableSet(0, StampedSet(10));
    ASSERT_TRUE(OpenTwins());
    const std::vector<LinkRecord> before = LinkTable(10);
    ClickMark(kLeft, 2, Qt::RightButton);
    ClickMark(kRight, 6, Qt::RightButton);
    {
        RecordingFileSystem failing;
        failing.FailAt(4, EIO);  // the first write of the exchange, after the journal's
        Answer(IDYES);
        ClickTwins(res::IDC_TWINS_SYNC);
    }

    ASSERT_EQ(Questions().size(), 2u);
    EXPECT_EQ(Questions()[1].type, MB_OK | MB_ICONERROR);
    // The error names the file that failed and gives the system's text for EIO.
    EXPECT_NE(Questions()[1].text.find("DB/M_Link_10.dbf: Input/output error"), std::string::npos)
        << Questions()[1].text;
    EXPECT_EQ(LinkTable(10), before);
    EXPECT_EQ(MapperNotes(10), std::vector<uint32_t>(10, 0));
    // The right list still shows the old link.
    EXPECT_EQ(Cell(kRight, 2, 4), "3");
    EXPECT_EQ(SelectionMark(kRight), 6);  // not moved to the left row
}

TEST_F(TwinsExchange, SyncOfARowWithItselfOnlyNotesItInTheMapper) {
    m_db.WriteTableSet(0, StampedSet(5));
    ASSERT_TRUE(OpenTwins());
    const std::vector<uint8_t> before = m_db.ReadLinkTableBody(0);
    ClickMark(kLeft, 3, Qt::RightButton);
    ClickMark(kRight, 3, Qt::RightButton);
    Answer(IDYES);
    ClickTwins(res::IDC_TWINS_SYNC);

    // Exchanging a record with itself writes no Link field but still notes 4 under key 4.
    EXPECT_EQ(m_db.ReadLinkTableBody(0), before);
    EXPECT_EQ(MapperNotes(5), (std::vector<uint32_t>{0, 0, 0, 4, 0}));
}

// Each move leaves the Mapper's notes of the last exchange over those before: exchanging
// records 1 and 2 and then 2 and 3 leaves 2, 3 and 2.
TEST_F(TwinsExchange, DownMovesTheTranslationAndTheSelectionOneRowDown) {
    m_db.WriteTableSet(0, StampedSet(5));
    ASSERT_TRUE(OpenTwins());
    std::vector<LinkRecord> expected = LinkTable(5);
    // Down from right row 0 exchanges records 1 and 2; the selection follows translation 1 to row
    // 1.
    ClickText(kRight, 0, Qt::LeftButton);
    ClickTwins(res::IDC_TWINS_DOWN);

    expected[0][layout::kLinkLinkTo] = 2;
    expected[1][layout::kLinkLinkTo] = 1;
    EXPECT_EQ(LinkTable(5), expected);
    EXPECT_EQ(MapperNotes(5), (std::vector<uint32_t>{2, 1, 0, 0, 0}));
    EXPECT_EQ(SelectionMark(kRight), 1);
    EXPECT_EQ(Cell(kRight, 1, 6), "Перевод 1");

    // The second Down exchanges records 2 and 3, so key 2's earlier note is overwritten with 3.
    ClickTwins(res::IDC_TWINS_DOWN);
    expected[1][layout::kLinkLinkTo] = 3;
    expected[2][layout::kLinkLinkTo] = 1;
    EXPECT_EQ(LinkTable(5), expected);
    EXPECT_EQ(MapperNotes(5), (std::vector<uint32_t>{2, 3, 2, 0, 0}));
    EXPECT_EQ(SelectionMark(kRight), 2);
    EXPECT_EQ(Cell(kRight, 2, 6), "Перевод 1");
}

TEST_F(TwinsExchange, UpMovesTheTranslationAndTheSelectionOneRowUp) {
    m_db.WriteTableSet(0, StampedSet(6));
    ASSERT_TRUE(OpenTwins());
    std::vector<LinkRecord> expected = LinkTable(6);
    // Up from right row 4 exchanges records 5 and 4; the selection follows to row 3.
    ClickText(kRight, 4, Qt::LeftButton);
    ClickTwins(res::IDC_TWINS_UP);

    expected[3][layout::kLinkLinkTo] = 5;
    expected[4][layout::kLinkLinkTo] = 4;
    EXPECT_EQ(LinkTable(6), expected);
    EXPECT_EQ(MapperNotes(6), (std::vector<uint32_t>{0, 0, 0, 5, 4, 0}));
    EXPECT_EQ(SelectionMark(kRight), 3);
    EXPECT_TRUE(IsSelected(kRight, 3));
    EXPECT_EQ(Cell(kRight, 3, 6), "Перевод 5");
}

TEST_F(TwinsExchange, MarksStayOnTheirRowsWhenATranslationMoves) {
    m_db.WriteTableSet(0, StampedSet(4));
    ASSERT_TRUE(OpenTwins());
    ClickText(kRight, 1, Qt::LeftButton);
    // Space marks row 1 with mark 2.
    PressKey(kRight, Qt::Key_Space);
    ClickTwins(res::IDC_TWINS_DOWN);
    EXPECT_EQ(SelectionMark(kRight), 2);
    // The mark stays on row 1 while its translation and the selection move to row 2.
    EXPECT_EQ(Mark(kRight, 1), 2);
    EXPECT_EQ(Mark(kRight, 2), 1);
}

// At either end, and without a selection, the button is re-evaluated for the selected row,
// with a beep, and nothing is written. The arrow keys move the selection without
// re-evaluating the buttons, so the button is still enabled when it is pressed.
struct MoveCase {
    const char* name;
    int clickedRow;  // -1: none
    Qt::Key key;     // then pressed in the right list
    // The id of the button pressed.
    int button;
    // Whether Up and Down are expected to be enabled after the press.
    bool upAfter;
    bool downAfter;
};

// googletest prints the row by its name alone.
void PrintTo(const MoveCase& test, std::ostream* out) {
    *out << test.name;
}

class TwinsMoveAtTheEnds : public TwinsExchange, public testing::WithParamInterface<MoveCase> {};

TEST_P(TwinsMoveAtTheEnds, ReevaluatesTheButtonsWithABeepAndWritesNothing) {
    const MoveCase& test = GetParam();
    m_db.WriteTableSet(0, StampedSet(4));
    ASSERT_TRUE(OpenTwins());
    const std::vector<uint8_t> before = m_db.ReadLinkTableBody(0);
    // The button is checked enabled on the clicked row before the key moves the selection to an
    // end.
    if (test.clickedRow >= 0) {
        ClickText(kRight, test.clickedRow, Qt::LeftButton);
        ASSERT_TRUE(IsEnabled(test.button));
        PressKey(kRight, test.key);
    }
    // Counted before the press, so exactly one new MB_ICONHAND beep is expected.
    const size_t beeps = Beeps(MB_ICONHAND);
    ClickTwins(test.button);
    EXPECT_EQ(Beeps(MB_ICONHAND), beeps + 1);
    EXPECT_EQ(IsEnabled(res::IDC_TWINS_UP), test.upAfter);
    EXPECT_EQ(IsEnabled(res::IDC_TWINS_DOWN), test.downAfter);
    EXPECT_EQ(m_db.ReadLinkTableBody(0), before);
    EXPECT_EQ(MapperNotes(4), std::vector<uint32_t>(4, 0));
}

// DownOnTheLastRow: row 2 then Down reaches row 3, the last of four, so Down turns off while Up
// stays on; without a selection both turn off.
INSTANTIATE_TEST_SUITE_P(
    Twins, TwinsMoveAtTheEnds,
    testing::Values(
        MoveCase{"DownOnTheLastRow", 2, Qt::Key_Down, res::IDC_TWINS_DOWN, true, false},
        MoveCase{"UpOnTheFirstRow", 1, Qt::Key_Up, res::IDC_TWINS_UP, false, true},
        MoveCase{"UpWithoutASelection", -1, Qt::Key_unknown, res::IDC_TWINS_UP, false, false},
        MoveCase{"DownWithoutASelection", -1, Qt::Key_unknown, res::IDC_TWINS_DOWN, false, false}),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

}  // namespace
