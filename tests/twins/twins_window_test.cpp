// The Twins window's own behaviour: marks, the move buttons' states, the keys it keeps from
// closing it, the controls that are not built yet, and running it from the main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/qt/window_handle.h"
#include "platform/win_app.h"
#include "tests/support/table_file.h"
#include "tests/twins/twins_window_fixture.h"

namespace {

// The application's main window for as long as the object lives, as DoModal takes it for the
// owner to disable.
class MainWindowFor {
public:
    explicit MainWindowFor(CWnd& window) { AfxGetApp()->m_pMainWnd = &window; }
    ~MainWindowFor() { AfxGetApp()->m_pMainWnd = nullptr; }
    MainWindowFor(const MainWindowFor&) = delete;
    MainWindowFor& operator=(const MainWindowFor&) = delete;
};

class TwinsWindow : public TwinsWindowFixture {
protected:
    // The rows of a list that show the arrow.
    std::vector<int> MarkedRows(int list) {
        std::vector<int> rows;
        for (int row = 0; row < List(list)->model()->rowCount(); ++row) {
            if (Mark(list, row) == 2) {
                rows.push_back(row);
            }
        }
        return rows;
    }
};

TEST_F(TwinsWindow, RightClickOnTheMarkImageMarksOneRowAtATime) {
    m_db.WriteTableSet(0, NumberedTableSet(5));
    ASSERT_TRUE(OpenTwins());
    for (int list : {kLeft, kRight}) {
        ClickMark(list, 1, Qt::RightButton);
        EXPECT_EQ(MarkedRows(list), std::vector<int>{1});
        ClickMark(list, 3, Qt::RightButton);
        EXPECT_EQ(MarkedRows(list), std::vector<int>{3});
        ClickMark(list, 3, Qt::RightButton);
        EXPECT_EQ(MarkedRows(list), std::vector<int>{});
    }
}

TEST_F(TwinsWindow, OnlyARightClickOnTheMarkImageMarks) {
    m_db.WriteTableSet(0, NumberedTableSet(5));
    ASSERT_TRUE(OpenTwins());
    for (int list : {kLeft, kRight}) {
        ClickText(list, 1, Qt::RightButton);
        ClickMark(list, 2, Qt::LeftButton);
        EXPECT_EQ(MarkedRows(list), std::vector<int>{});
    }
}

// A right click anywhere on a row acts as a click: in the right list it re-evaluates the move
// buttons, in the left list it brings the partner into view.
TEST_F(TwinsWindow, RightClickOnARowActsAsAClick) {
    m_db.WriteTableSet(0, NumberedTableSet(5));
    table_file::SetFieldUInt(kLinkFile, 2, layout::kLinkLinkFrom, 4);
    ASSERT_TRUE(OpenTwins());
    ClickText(kRight, 0, Qt::RightButton);
    EXPECT_FALSE(IsEnabled(res::IDC_TWINS_UP));
    EXPECT_EQ(Beeps(MB_ICONHAND), 1u);

    ClickMark(kLeft, 1, Qt::RightButton);
    EXPECT_EQ(MarkedRows(kLeft), std::vector<int>{1});
    EXPECT_EQ(SelectionMark(kRight), 3);
}

TEST_F(TwinsWindow, SpaceTogglesTheMarkOfTheSelectedRow) {
    m_db.WriteTableSet(0, NumberedTableSet(5));
    ASSERT_TRUE(OpenTwins());
    for (int list : {kLeft, kRight}) {
        ClickText(list, 2, Qt::LeftButton);
        PressKey(list, Qt::Key_Space);
        EXPECT_EQ(MarkedRows(list), std::vector<int>{2});
        PressKey(list, Qt::Key_Down);  // moves the selection, not the mark
        EXPECT_EQ(MarkedRows(list), std::vector<int>{2});
        PressKey(list, Qt::Key_Space);
        EXPECT_EQ(MarkedRows(list), std::vector<int>{3});
        PressKey(list, Qt::Key_Space);
        EXPECT_EQ(MarkedRows(list), std::vector<int>{});
    }
}

TEST_F(TwinsWindow, SyncIsEnabledOnlyWhileBothPanelsHaveAMark) {
    m_db.WriteTableSet(0, NumberedTableSet(5));
    ASSERT_TRUE(OpenTwins());
    ClickMark(kLeft, 1, Qt::RightButton);
    EXPECT_FALSE(IsEnabled(res::IDC_TWINS_SYNC));
    ClickMark(kRight, 4, Qt::RightButton);
    EXPECT_TRUE(IsEnabled(res::IDC_TWINS_SYNC));
    ClickMark(kLeft, 1, Qt::RightButton);
    EXPECT_FALSE(IsEnabled(res::IDC_TWINS_SYNC));
}

TEST_F(TwinsWindow, MoveButtonsFollowTheClickedRightRow) {
    struct Case {
        int row;
        bool up;
        bool down;
        bool beep;
    };
    const Case cases[] = {{0, false, true, true}, {4, true, false, true}, {2, true, true, false}};
    m_db.WriteTableSet(0, NumberedTableSet(5));
    ASSERT_TRUE(OpenTwins());
    for (const Case& test : cases) {
        const size_t beeps = Beeps(MB_ICONHAND);
        ClickText(kRight, test.row, Qt::LeftButton);
        EXPECT_EQ(IsEnabled(res::IDC_TWINS_UP), test.up) << test.row;
        EXPECT_EQ(IsEnabled(res::IDC_TWINS_DOWN), test.down) << test.row;
        EXPECT_EQ(Beeps(MB_ICONHAND), beeps + (test.beep ? 1 : 0)) << test.row;
    }
}

// The only record counts as the first: "&Dn" stays enabled and changes nothing.
TEST_F(TwinsWindow, OneRecordIsTheFirstRow) {
    m_db.WriteTableSet(0, NumberedTableSet(1));
    ASSERT_TRUE(OpenTwins());
    ClickText(kRight, 0, Qt::LeftButton);
    EXPECT_FALSE(IsEnabled(res::IDC_TWINS_UP));
    EXPECT_TRUE(IsEnabled(res::IDC_TWINS_DOWN));
    ClickTwins(res::IDC_TWINS_DOWN);
    EXPECT_EQ(Beeps(MB_ICONHAND), 2u);
    EXPECT_EQ(m_db.ReadLinkRecord(0, 1).linkTo, 1u);
    EXPECT_EQ(MapperLinkFrom(1), 0u);
}

TEST_F(TwinsWindow, EscapeDoesNotCloseTheWindow) {
    m_db.WriteTableSet(0, NumberedTableSet(3));
    ASSERT_TRUE(OpenTwins());
    for (int id : {kLeft, kRight, int(res::IDC_TWINS_SYNC)}) {
        QTest::keyClick(platform::WidgetOf(m_twins.GetDlgItem(id)), Qt::Key_Escape);
    }
    QApplication::processEvents();
    EXPECT_TRUE(m_twins.IsWindowVisible());
}

TEST_F(TwinsWindow, UnfinishedControlsSayNotYetImplemented) {
    m_db.WriteTableSet(0, NumberedTableSet(3));
    ASSERT_TRUE(OpenTwins());
    const int buttons[] = {
        res::IDC_TWINS_LEFT_PREV,  res::IDC_TWINS_LEFT_NEXT, res::IDC_TWINS_RIGHT_PREV,
        res::IDC_TWINS_RIGHT_NEXT, res::IDC_TWINS_FIRST,     res::IDC_TWINS_PAGE_BACK,
        res::IDC_TWINS_BACK,       res::IDC_TWINS_FORWARD,   res::IDC_TWINS_PAGE_FORWARD,
        res::IDC_TWINS_LAST,       res::IDC_TWINS_GO};
    for (int id : buttons) {
        ClickTwins(id);
    }
    // Every change of an edit's text answers, so each typed character does.
    for (int id :
         {res::IDC_TWINS_LEFT_EDIT, res::IDC_TWINS_RIGHT_EDIT, res::IDC_TWINS_GOTO_NUMBER}) {
        QTest::keyClicks(platform::WidgetOf(m_twins.GetDlgItem(id)), "1");
    }
    for (int list : {kLeft, kRight}) {
        QTableView* view = List(list);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                           view->visualRect(view->model()->index(0, 1)).center());
    }

    ASSERT_EQ(Questions().size(), std::size(buttons) + 3 + 2);
    for (const MessageBoxRequest& box : Questions()) {
        EXPECT_EQ(box.text, "Haven't yet implemented !");
        EXPECT_EQ(box.type, MB_ICONHAND | MB_OK);
        EXPECT_EQ(box.caption, AfxGetAppName());
    }
}

// The Twins window run by the main window's "&Twins" while the loop is running; step gets it
// once it shows, then its caption's close button closes it.
void RunTwinsFromTheMainWindow(CEditorDlg& editor, const std::function<void(CTwinsDlg&)>& step) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
        QWidget* window = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->windowTitle() == "Twins") {
                window = widget;
            }
        }
        ASSERT_NE(window, nullptr);
        auto* twins = dynamic_cast<CTwinsDlg*>(platform::WindowObjectOf(window));
        ASSERT_NE(twins, nullptr);
        ran = true;
        step(*twins);
        window->close();
    });
    QTest::mouseClick(platform::WidgetOf(editor.GetDlgItem(res::IDC_TWINS)), Qt::LeftButton);
    EXPECT_TRUE(ran);
}

// The main window's "&Twins": modal over the disabled main window, closed by the caption's
// close button and not by Escape. Afterwards the main window shows its record afresh, with
// the translation its re-bound "LINK TO" names now.
TEST_F(TwinsWindow, RunsModallyFromTheMainWindowUntilItsCaptionCloses) {
    TestTableSet set = NumberedTableSet(3);
    set.savedPosition = 2;
    m_db.WriteTableSet(0, set);
    ASSERT_TRUE(Open());
    const MainWindowFor owner(m_dialog);
    RunTwinsFromTheMainWindow(m_dialog, [&](CTwinsDlg& twins) {
        EXPECT_FALSE(m_dialog.IsWindowEnabled());
        QTest::keyClick(platform::WidgetOf(&twins.m_listLeft), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(twins.IsWindowVisible());
        twins.SwapLinkTo(2, 3);
    });

    EXPECT_TRUE(m_dialog.IsWindowEnabled());
    EXPECT_EQ(m_db.ReadLinkRecord(0, 2).linkTo, 3u);
    EXPECT_EQ(Position(), "2 / 3");
    EXPECT_EQ(Text(res::IDC_RUSSIAN), "Перевод 3");
    EXPECT_EQ(Text(res::IDC_COMMENT), "Note 3");
    EXPECT_TRUE(Questions().empty());
}

// The Twins window may re-bind the shown record, so unsaved edits are offered for saving
// before it opens; the main window then shows what was saved.
TEST_F(TwinsWindow, EditsAreOfferedForSavingBeforeTheTwinsWindowOpens) {
    TestTableSet set = NumberedTableSet(3);
    set.savedPosition = 2;
    m_db.WriteTableSet(0, set);
    ASSERT_TRUE(Open());
    const MainWindowFor owner(m_dialog);
    Clear(res::IDC_COMMENT);
    Type(res::IDC_COMMENT, "Edited");
    m_boxes.QueueAnswers({IDYES});
    size_t askedBefore = 0;
    RunTwinsFromTheMainWindow(m_dialog, [&](CTwinsDlg&) { askedBefore = Questions().size(); });

    EXPECT_EQ(askedBefore, 1u);
    EXPECT_EQ(Questions().size(), 1u);
    EXPECT_EQ(m_db.ReadLinkText(0, m_db.ReadLinkRecord(0, 2).comment), "Edited");
    EXPECT_EQ(Text(res::IDC_COMMENT), "Edited");
}

}  // namespace
