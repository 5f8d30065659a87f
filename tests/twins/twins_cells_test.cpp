// The cells of both panels, read through the real lists as they ask the window for them.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "tests/support/table_file.h"
#include "tests/twins/twins_window_fixture.h"

namespace {

using LeftRow = std::array<std::string, 4>;
using RightRow = std::array<std::string, 7>;

// Adds Row, which reads a whole row of N cells through the fixture's Cell, column by column.
class TwinsCells : public TwinsWindowFixture {
protected:
    template <size_t N>
    std::array<std::string, N> Row(int list, int row) {
        std::array<std::string, N> cells;
        for (size_t column = 0; column < N; ++column) {
            cells[column] = Cell(list, row, static_cast<int>(column));
        }
        return cells;
    }
};

TEST_F(TwinsCells, LeftRowShowsTheEnglishRecordItsLinkRecordStandsFor) {
    TestTableSet set = NumberedTableSet(3);
    // The second Link record stands for English record 3, not 2.
    set.records[1].recordNum = 3;
    m_db.WriteTableSet(0, set);
    // Bytes 0 to 15 in order, so the cell shows whether they are printed in stored order.
    std::vector<uint8_t> guid(16);
    for (uint8_t i = 0; i < guid.size(); ++i) {
        guid[i] = i;
    }
    // On English record 3, the one the second row stands for.
    table_file::SetField(kEnglishFile, 3, layout::kEnglishGuid, guid);
    table_file::SetFieldUInt(kEnglishFile, 3, layout::kEnglishIndex, 0x80000000u);
    ASSERT_TRUE(OpenTwins());

    // The "##" cell counts rows from 1 whatever record the row stands for: the second row shows
    // "2" although it stands for record 3.
    EXPECT_EQ(Row<4>(kLeft, 0), (LeftRow{"1", "1", std::string(32, '0'), "Source 1"}));
    // GUID bytes in stored order, no separators; an index of 2^31 reads negative.
    EXPECT_EQ(Row<4>(kLeft, 1),
              (LeftRow{"2", "-2147483648", "000102030405060708090A0B0C0D0E0F", "Source 3"}));
}

TEST_F(TwinsCells, RightRowShowsTheLinkFieldsAndTheTranslationItsLinkToNames) {
    TestTableSet set = NumberedTableSet(3);
    // The first row's link points at translation 3.
    set.records[0].linkTo = 3;
    set.records[1].translation.clear();  // "TEXT" 0
    m_db.WriteTableSet(0, set);
    // The value is stored unsigned; the "From" cell shows 0xFFFFFFFE signed, as -2.
    table_file::SetFieldUInt(kLinkFile, 1, layout::kLinkLinkFrom, 0xFFFFFFFEu);
    table_file::SetFieldUInt(kLinkFile, 1, layout::kLinkLinkCount, 2);
    ASSERT_TRUE(OpenTwins());

    // Columns ##, RecNo, Index, From, To, Dups and Text; the text is translation 3's because "To"
    // is 3.
    EXPECT_EQ(Row<7>(kRight, 0), (RightRow{"1", "1", "1", "-2", "3", "2", "Перевод 3"}));
    // The cleared translation shows as an empty Text cell.
    EXPECT_EQ(Row<7>(kRight, 1), (RightRow{"2", "2", "2", "0", "2", "0", ""}));
    EXPECT_EQ(Row<7>(kRight, 2), (RightRow{"3", "3", "3", "0", "3", "0", "Перевод 3"}));
}

TEST_F(TwinsCells, CellsOfRecordsThatDoNotExistAreEmpty) {
    TestTableSet set = NumberedTableSet(2);
    // Only two records exist, so 99 names none.
    set.records[1].recordNum = 99;
    set.records[1].linkTo = 99;
    m_db.WriteTableSet(0, set);
    ASSERT_TRUE(OpenTwins());

    // A missing English record leaves every cell but "##" empty.
    EXPECT_EQ(Row<4>(kLeft, 1), (LeftRow{"2", "", "", ""}));
    // The right row still shows 99 in "RecNo" and "To"; only the Text cell, which would come from
    // record 99, is empty.
    EXPECT_EQ(Row<7>(kRight, 1), (RightRow{"2", "99", "2", "0", "99", "0", ""}));
}

TEST_F(TwinsCells, TextCellsHoldTheFirst512BytesOfTheirTexts) {
    TestTableSet set = NumberedTableSet(1);
    set.records[0].english = std::string(600, 'e');
    std::string russian;
    for (int i = 0; i < 600; ++i) {
        russian += "я";  // one byte in code page 1251
    }
    set.records[0].translation = russian;
    m_db.WriteTableSet(0, set);
    ASSERT_TRUE(OpenTwins());

    EXPECT_EQ(Cell(kLeft, 0, 3), std::string(512, 'e'));
    // In the test's string each "я" takes two bytes, so the 512 characters kept are its first 1024
    // bytes.
    EXPECT_EQ(Cell(kRight, 0, 6), russian.substr(0, 2 * 512));
}

TEST_F(TwinsCells, ATextCellKeepsToTheBufferTheListSupplies) {
    m_db.WriteTableSet(0, NumberedTableSet(1));
    ASSERT_TRUE(OpenTwins());
    // Eight bytes: "Source 1" needs nine with its terminator, so only seven characters and the
    // terminator fit.
    char buffer[8];
    NMLVDISPINFO request{};
    // The request has the shape the left list would send, with kLeft as the sender id, and goes
    // straight to the window.
    request.hdr = {nullptr, UINT_PTR(kLeft), LVN_GETDISPINFO};
    request.item.mask = LVIF_TEXT;
    request.item.iSubItem = 3;
    request.item.pszText = buffer;
    request.item.cchTextMax = sizeof buffer;
    m_twins.SendMessage(WM_NOTIFY, WPARAM(kLeft), reinterpret_cast<LPARAM>(&request));
    EXPECT_EQ(std::string(buffer), "Source ");
}

TEST_F(TwinsCells, WithoutAnOpenSetTheListsShowOneRowOfEmptyCells) {
    m_db.WriteTableSet(0, NumberedTableSet(3));
    // Without the Mapper file the set does not open.
    m_db.RemoveFile(kMapperFile);
    ASSERT_TRUE(OpenTwins());

    EXPECT_EQ(List(kLeft)->model()->rowCount(), 1);
    EXPECT_EQ(List(kRight)->model()->rowCount(), 1);
    // Every cell reads as an empty string.
    EXPECT_EQ(Row<4>(kLeft, 0), LeftRow{});
    EXPECT_EQ(Row<7>(kRight, 0), RightRow{});
}

TEST_F(TwinsCells, ColumnsCarryTheirHeadingsAlignmentsAndWidths) {
    m_db.WriteTableSet(0, NumberedTableSet(1));
    ASSERT_TRUE(OpenTwins());
    struct Column {
        int list;
        int index;
        const char* heading;
        Qt::Alignment alignment;
        int width;
    };
    // Heading, horizontal alignment and width of each column of both lists.
    const Column columns[] = {
        {kLeft, 0, "##", Qt::AlignLeft, 70},      {kLeft, 1, "Index", Qt::AlignRight, 50},
        {kLeft, 2, "GUID", Qt::AlignLeft, 5},     {kLeft, 3, "Text", Qt::AlignLeft, 1000},
        {kRight, 0, "##", Qt::AlignLeft, 70},     {kRight, 1, "RecNo", Qt::AlignRight, 50},
        {kRight, 2, "Index", Qt::AlignRight, 50}, {kRight, 3, "From", Qt::AlignRight, 50},
        {kRight, 4, "To", Qt::AlignRight, 50},    {kRight, 5, "Dups", Qt::AlignRight, 20},
        {kRight, 6, "Text", Qt::AlignLeft, 1000},
    };
    EXPECT_EQ(List(kLeft)->model()->columnCount(), 4);
    EXPECT_EQ(List(kRight)->model()->columnCount(), 7);
    for (const Column& column : columns) {
        QTableView* view = List(column.list);
        QAbstractItemModel* model = view->model();
        EXPECT_EQ(model->headerData(column.index, Qt::Horizontal).toString(), column.heading);
        // The alignment is read from row 0's data, and only its horizontal part is compared.
        const auto alignment = Qt::Alignment(
            model->data(model->index(0, column.index), Qt::TextAlignmentRole).toInt());
        EXPECT_EQ(alignment & Qt::AlignHorizontal_Mask, column.alignment) << column.heading;
        EXPECT_EQ(view->columnWidth(column.index), column.width) << column.heading;
    }
}

TEST_F(TwinsCells, OpensOnTheMainWindowsRecordWithNothingSelectedOrMarked) {
    TestTableSet set = NumberedTableSet(300);
    // Saved position 250 is expected to show as row 249, counted from 0.
    set.savedPosition = 250;
    m_db.WriteTableSet(0, set);
    ASSERT_TRUE(OpenTwins());

    for (int list : {kLeft, kRight}) {
        QTableView* view = List(list);
        EXPECT_EQ(view->model()->rowCount(), 300);
        // Wholly in view, below any horizontal scroll bar that came when the window showed.
        const QRect shown = view->visualRect(view->model()->index(249, 0));
        EXPECT_TRUE(view->viewport()->rect().contains(shown));
        EXPECT_TRUE(view->selectionModel()->selectedRows().isEmpty());
        // The opening row has mark 1, the same value Sync leaves on the rows it exchanged.
        EXPECT_EQ(Mark(list, 249), 1);
    }
    // Sync starts disabled; Up and Down start enabled.
    EXPECT_FALSE(IsEnabled(res::IDC_TWINS_SYNC));
    EXPECT_TRUE(IsEnabled(res::IDC_TWINS_UP));
    EXPECT_TRUE(IsEnabled(res::IDC_TWINS_DOWN));
}

}  // namespace
