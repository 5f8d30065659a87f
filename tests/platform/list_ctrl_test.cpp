// The owner-data list view: it asks its owner for the visible cells only, reports clicks and
// keys, hit-tests rows and their state images, and keeps a selection mark.
#include "platform/list_ctrl.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/bitmap.h"
#include "platform/data_exchange.h"
#include "platform/dialog.h"
#include "platform/image_list.h"
#include "res/resource.h"
#include "tests/platform/test_templates.h"
#include "tests/platform/window_support.h"

namespace {

using test_templates::kList;

class ListDialog : public CDialog {
public:
    explicit ListDialog(int rows) : CDialog(test_templates::kHiddenSample), m_nRows(rows) {}

    CListCtrl m_list;
    CImageList m_marks;
    int m_nRows;
    int m_nInitialRow = -1;  // made wholly visible during initialisation
    int m_nSecondColumnWidth = 60;
    int m_nMarkedRow = -1;  // shows the second state image

    std::set<int> textRows;
    int imageRequests = 0;
    std::vector<std::pair<UINT, int>> clicks;
    std::vector<WORD> keys;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, kList, m_list); }

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_list.InsertColumn(0, "Term", LVCFMT_LEFT, 90);
        m_list.InsertColumn(1, "Second", LVCFMT_LEFT, m_nSecondColumnWidth);
        m_list.SetItemCount(m_nRows);
        if (m_nInitialRow >= 0) {
            m_list.EnsureVisible(m_nInitialRow, FALSE);
        }
        return TRUE;
    }

    void OnGetDispInfo(NMHDR* header, LRESULT* result) {
        LVITEM& item = reinterpret_cast<NMLVDISPINFO*>(header)->item;
        if (item.mask & LVIF_TEXT) {
            textRows.insert(item.iItem);
            std::snprintf(item.pszText, size_t(item.cchTextMax), "row %d", item.iItem);
        }
        if (item.mask & LVIF_IMAGE) {
            ++imageRequests;
            item.mask |= LVIF_STATE;
            item.stateMask = LVIS_STATEIMAGEMASK;
            item.state = INDEXTOSTATEIMAGEMASK(item.iItem == m_nMarkedRow ? 2 : 1);
        }
        *result = 0;
    }
    void OnClick(NMHDR* header, LRESULT*) {
        clicks.emplace_back(header->code, reinterpret_cast<NMITEMACTIVATE*>(header)->iItem);
    }
    // Space repaints every row, as the Twins window does for its row marks.
    void OnKeyDown(NMHDR* header, LRESULT*) {
        keys.push_back(reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey);
        if (keys.back() == VK_SPACE) {
            m_list.RedrawItems(0, m_nRows - 1);
        }
    }
    DECLARE_MESSAGE_MAP()
};

// An owner that answers the list's searches with m_nFoundRow, noting each search.
class FindingListDialog : public ListDialog {
public:
    using ListDialog::ListDialog;

    int m_nFoundRow = -1;
    std::vector<std::pair<int, std::string>> searches;  // the start row and the text

protected:
    void OnFindItem(NMHDR* header, LRESULT* result) {
        const auto* find = reinterpret_cast<NMLVFINDITEM*>(header);
        searches.emplace_back(find->iStart, find->lvfi.psz);
        EXPECT_EQ(find->lvfi.flags, LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP);
        *result = m_nFoundRow;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ListDialog, CDialog)
ON_NOTIFY(LVN_GETDISPINFO, kList, OnGetDispInfo)
ON_NOTIFY(NM_CLICK, kList, OnClick)
ON_NOTIFY(NM_RCLICK, kList, OnClick)
ON_NOTIFY(NM_DBLCLK, kList, OnClick)
ON_NOTIFY(LVN_KEYDOWN, kList, OnKeyDown)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(FindingListDialog, ListDialog)
ON_NOTIFY(LVN_ODFINDITEM, kList, OnFindItem)
END_MESSAGE_MAP()

class ListCtrlTest : public testing::Test {
protected:
    void Open(ListDialog& dialog) {
        ASSERT_TRUE(dialog.Create());
        dialog.ShowWindow(SW_SHOW);
        ASSERT_TRUE(window_support::Activate(dialog));
        view = qobject_cast<QTableView*>(platform::WidgetOf(&dialog.m_list));
        ASSERT_NE(view, nullptr);
    }

    // Where row's cell of the first column lies, in the list's client coordinates.
    QRect Cell(int row) const { return view->visualRect(view->model()->index(row, 0)); }
    void Paint() const { view->grab(); }
    bool IsWhollyVisible(int row) const {
        return Cell(row).top() >= 0 && Cell(row).bottom() < view->viewport()->height();
    }

    QTableView* view = nullptr;
};

TEST_F(ListCtrlTest, AMillionRowsAskOnlyForTheRowsInView) {
    ListDialog dialog(1'000'000);
    Open(dialog);
    Paint();
    ASSERT_FALSE(dialog.textRows.empty());
    EXPECT_LT(*dialog.textRows.rbegin(), 20);

    dialog.textRows.clear();
    dialog.m_list.EnsureVisible(500'000, FALSE);
    Paint();
    ASSERT_FALSE(dialog.textRows.empty());
    EXPECT_GE(*dialog.textRows.begin(), 500'000 - 20);
    EXPECT_LE(*dialog.textRows.rbegin(), 500'000 + 1);  // the next row may show in part
}

TEST_F(ListCtrlTest, ClicksCarryTheRowUnderTheMouseOrMinusOne) {
    ListDialog dialog(3);
    Open(dialog);
    // Through the window, as the window system delivers clicks: a double click is a click,
    // then the double click.
    QWindow* window = view->window()->windowHandle();
    auto inWindow = [&](QPoint point) { return view->viewport()->mapTo(view->window(), point); };
    QTest::mouseClick(window, Qt::LeftButton, {}, inWindow(Cell(1).center()));
    QTest::mouseClick(window, Qt::LeftButton, {},
                      inWindow(Cell(2).center() + QPoint(0, 3 * Cell(2).height())));
    QTest::mouseClick(window, Qt::RightButton, {}, inWindow(Cell(0).center()));
    QTest::mouseDClick(window, Qt::LeftButton, {}, inWindow(Cell(2).center()));
    const std::vector<std::pair<UINT, int>> expected = {
        {NM_CLICK, 1}, {NM_CLICK, -1}, {NM_RCLICK, 0}, {NM_CLICK, 2}, {NM_DBLCLK, 2}};
    EXPECT_EQ(dialog.clicks, expected);
    EXPECT_EQ(dialog.m_list.GetSelectionMark(), 2);
}

TEST_F(ListCtrlTest, KeysReachTheOwnerBeforeTheList) {
    ListDialog dialog(3);
    Open(dialog);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Space);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(dialog.keys, (std::vector<WORD>{WORD(VK_SPACE), WORD(VK_DOWN)}));
}

TEST_F(ListCtrlTest, StateImagesComeFromTheOwnerAndAreHitTested) {
    ListDialog dialog(3);
    dialog.m_nMarkedRow = 1;
    Open(dialog);
    CBitmap marks;
    ASSERT_TRUE(marks.LoadBitmap(res::IDB_ROW_MARKS));
    ASSERT_TRUE(dialog.m_marks.Create(16, 16, ILC_COLOR4, 0, 2));
    EXPECT_EQ(dialog.m_marks.Add(&marks, RGB(0, 0, 0)), 0);
    EXPECT_EQ(dialog.m_marks.GetImageCount(), 2);
    dialog.m_list.SetImageList(&dialog.m_marks, LVSIL_STATE);

    // The marked row shows the arrow (drawn in RGB 1, 1, 1); the others a white box.
    const QImage painted = view->viewport()->grab().toImage();
    auto darkPixels = [&](int row) {
        int dark = 0;
        const QRect cell = Cell(row);
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.left(); x < cell.left() + 20; ++x) {
                dark += qGray(painted.pixel(x, y)) < 32;
            }
        }
        return dark;
    };
    EXPECT_GT(dialog.imageRequests, 0);
    EXPECT_GT(darkPixels(1), 0);
    EXPECT_EQ(darkPixels(0), 0);

    struct Case {
        QPoint point;
        int row;
        UINT flags;
    };
    const Case cases[] = {
        {Cell(1).topLeft() + QPoint(8, Cell(1).height() / 2), 1, LVHT_ONITEMSTATEICON},
        {Cell(1).center() + QPoint(20, 0), 1, LVHT_ONITEMLABEL},
        {Cell(2).center() + QPoint(0, 3 * Cell(2).height()), -1, LVHT_NOWHERE},
    };
    for (const Case& test : cases) {
        LVHITTESTINFO info{{test.point.x(), test.point.y()}, 0, 0, 0};
        EXPECT_EQ(dialog.m_list.HitTest(&info), test.row);
        EXPECT_EQ(info.iItem, test.row);
        EXPECT_EQ(info.flags, test.flags) << "row " << test.row;
    }
}

TEST_F(ListCtrlTest, RowMadeVisibleBeforeTheWindowShowsIsInView) {
    ListDialog dialog(1000);
    dialog.m_nInitialRow = 500;
    dialog.m_nSecondColumnWidth = 1000;  // a horizontal scroll bar comes with the window
    Open(dialog);
    ASSERT_TRUE(view->horizontalScrollBar()->isVisible());
    const int perPage = dialog.m_list.GetCountPerPage();
    EXPECT_EQ(perPage, view->viewport()->height() / Cell(500).height());
    EXPECT_GE(Cell(500).top(), 0);
    EXPECT_LE(Cell(500).bottom(), view->viewport()->height());
    EXPECT_GT(perPage, 1);
}

TEST_F(ListCtrlTest, SelectionAndSelectionMark) {
    ListDialog dialog(10);
    Open(dialog);
    CListCtrl& list = dialog.m_list;
    list.SetFocus();  // taking the focus makes no row the selection mark
    EXPECT_EQ(list.GetSelectionMark(), -1);
    EXPECT_TRUE(list.SetItemState(5, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_TRUE(list.SetItemState(6, LVIS_SELECTED, LVIS_SELECTED));  // one row at a time
    EXPECT_EQ(list.GetItemState(5, LVIS_SELECTED), 0u);
    EXPECT_EQ(list.GetItemState(6, LVIS_SELECTED | LVIS_FOCUSED), LVIS_SELECTED);
    EXPECT_EQ(list.SetSelectionMark(6), -1);
    EXPECT_EQ(list.GetSelectionMark(), 6);
    EXPECT_EQ(list.GetItemState(6, LVIS_FOCUSED), LVIS_FOCUSED);
    EXPECT_FALSE(list.SetItemState(10, LVIS_SELECTED, LVIS_SELECTED));

    list.SetItemCount(4);
    EXPECT_EQ(list.GetSelectionMark(), -1);
    EXPECT_EQ(list.GetItemCount(), 4);
}

TEST_F(ListCtrlTest, ExtendedStylesAreAddedToThoseTheListHas) {
    ListDialog dialog(3);
    Open(dialog);
    constexpr DWORD kStyles =
        LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_FLATSB | LVS_EX_UNDERLINECOLD;
    EXPECT_EQ(dialog.m_list.SetExtendedStyle(dialog.m_list.GetExtendedStyle() | kStyles), 0u);
    EXPECT_EQ(dialog.m_list.GetExtendedStyle(), 0x1121u);
    EXPECT_TRUE(view->showGrid());
}

TEST_F(ListCtrlTest, OneWindowAtATimeIsLockedAgainstPainting) {
    ListDialog dialog(3);
    Open(dialog);
    CWnd* other = dialog.GetDlgItem(test_templates::kEdit);
    ASSERT_TRUE(dialog.m_list.LockWindowUpdate());
    EXPECT_FALSE(view->updatesEnabled());
    EXPECT_FALSE(other->LockWindowUpdate());
    EXPECT_TRUE(dialog.m_list.RedrawItems(0, 2));
    dialog.m_list.UnlockWindowUpdate();
    EXPECT_TRUE(view->updatesEnabled());
    EXPECT_TRUE(other->LockWindowUpdate());
    other->UnlockWindowUpdate();
}

// Up and Down move one row, PageUp and PageDown to the edge of the page and then by a page,
// Home and End (with Ctrl or without) to the first and last row; the row is selected and
// shown, and the list never scrolls sideways for it. Left and Right scroll sideways.
TEST_F(ListCtrlTest, NavigationKeysMoveTheSelectionAsAReportListDoes) {
    ListDialog dialog(200);
    dialog.m_nSecondColumnWidth = 1000;
    Open(dialog);
    view->setFocus();
    const int page = dialog.m_list.GetCountPerPage();
    ASSERT_GT(page, 2);
    QScrollBar* sideways = view->horizontalScrollBar();
    sideways->setValue(300);
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row;
    };
    const Step steps[] = {
        {Qt::Key_End, {}, 199},
        {Qt::Key_Home, {}, 0},
        {Qt::Key_Up, {}, 0},
        {Qt::Key_Down, {}, 1},
        {Qt::Key_PageDown, {}, page - 1},         // the bottom of the page
        {Qt::Key_PageDown, {}, 2 * page - 2},     // then a page on
        {Qt::Key_PageUp, {}, page - 1},           // the top of the page
        {Qt::Key_PageUp, {}, 0},                  // then a page back, as far as there is
        {Qt::Key_End, Qt::ControlModifier, 199},  // Ctrl+End
        {Qt::Key_PageDown, {}, 199},              // nothing beyond the last row
        {Qt::Key_Home, Qt::ControlModifier, 0},   // Ctrl+Home
    };
    for (const Step& step : steps) {
        QTest::keyClick(view, step.key, step.modifiers);
        const std::string key = QKeySequence(step.key | step.modifiers).toString().toStdString();
        EXPECT_EQ(dialog.m_list.GetSelectionMark(), step.row) << key;
        EXPECT_EQ(dialog.m_list.GetItemState(step.row, LVIS_SELECTED), LVIS_SELECTED) << key;
        EXPECT_TRUE(IsWhollyVisible(step.row)) << key;
        EXPECT_EQ(sideways->value(), 300) << key;
    }

    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_GT(sideways->value(), 300);
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_EQ(sideways->value(), 300);
    EXPECT_EQ(dialog.m_list.GetSelectionMark(), 0);
}

// What is typed goes to the owner (LVN_ODFINDITEM); the row it answers is selected and shown.
TEST_F(ListCtrlTest, TypedCharactersAreASearchTheOwnerAnswers) {
    FindingListDialog dialog(1'000'000);
    dialog.m_nFoundRow = 500'000;
    Open(dialog);
    view->setFocus();
    QTest::keyClicks(view, "ab");
    const std::vector<std::pair<int, std::string>> expected = {{0, "a"}, {500'000, "ab"}};
    EXPECT_EQ(dialog.searches, expected);
    EXPECT_EQ(dialog.m_list.GetSelectionMark(), 500'000);
    EXPECT_EQ(dialog.m_list.GetItemState(500'000, LVIS_SELECTED), LVIS_SELECTED);
    EXPECT_TRUE(IsWhollyVisible(500'000));
}

// Without the owner's answer a typed letter moves nothing; neither it nor Space, with the
// owner repainting every row, asks for more than the rows in view, however many there are.
TEST_F(ListCtrlTest, KeysOnAMillionRowsAskOnlyForTheRowsInView) {
    ListDialog dialog(1'000'000);
    Open(dialog);
    view->setFocus();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, Cell(2).center());
    Paint();
    dialog.textRows.clear();
    QTest::keyClick(view, Qt::Key_Z);
    QTest::keyClick(view, Qt::Key_Space);
    Paint();
    EXPECT_EQ(dialog.m_list.GetSelectionMark(), 2);
    ASSERT_FALSE(dialog.textRows.empty());
    EXPECT_LT(*dialog.textRows.rbegin(), 20);
}

// A selected row shows its state image on the highlight, blended with it: the white box is
// no white square there.
TEST_F(ListCtrlTest, SelectedRowBlendsItsStateImageWithTheHighlight) {
    ListDialog dialog(3);
    Open(dialog);
    CBitmap marks;
    ASSERT_TRUE(marks.LoadBitmap(res::IDB_ROW_MARKS));
    ASSERT_TRUE(dialog.m_marks.Create(16, 16, ILC_COLOR4, 0, 2));
    dialog.m_marks.Add(&marks, RGB(0, 0, 0));
    dialog.m_list.SetImageList(&dialog.m_marks, LVSIL_STATE);
    dialog.m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);

    const QImage painted = view->viewport()->grab().toImage();
    auto boxCentre = [&](int row) {
        return painted.pixel(Cell(row).left() + 10, Cell(row).center().y());
    };
    EXPECT_EQ(boxCentre(0), qRgb(255, 255, 255));
    EXPECT_NE(boxCentre(1), qRgb(255, 255, 255));
    const QColor highlight = view->palette().color(QPalette::Highlight);
    EXPECT_NEAR(qBlue(boxCentre(1)), (255 + highlight.blue()) / 2, 2);
}

// The column dividers in the header are dragged to resize, and double-clicked to fit.
TEST_F(ListCtrlTest, ColumnDividersAreDraggedAndDoubleClickedToFit) {
    ListDialog dialog(3);
    Open(dialog);
    QHeaderView* header = view->horizontalHeader();
    const int width = header->sectionSize(0);
    auto divider = [&] {
        return QPoint(header->sectionViewportPosition(0) + header->sectionSize(0) - 1,
                      header->height() / 2);
    };
    const QPoint from = divider();
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(header->viewport(), from + QPoint(40, 0));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, from + QPoint(40, 0));
    EXPECT_EQ(header->sectionSize(0), width + 40);

    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, divider());
    EXPECT_EQ(header->sectionSize(0),
              std::max(static_cast<QAbstractItemView*>(view)->sizeHintForColumn(0),
                       header->sectionSizeHint(0)));
    EXPECT_LT(header->sectionSize(0), width);  // "row n" is narrower than the 90 pixels
}

}  // namespace
