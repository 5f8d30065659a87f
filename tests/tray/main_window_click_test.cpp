// The main window's handling of its tray icon's clicks: only a left button's release while
// the window is hidden brings it back; anything else, a message of another icon, or any click
// while the window shows, does nothing. The window starts in a folder without a database.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>

#include "editor/editor_dlg.h"
#include "platform/qt/window_handle.h"
#include "platform/test_seams.h"
#include "res/resource.h"
#include "tests/platform/rect_printing.h"
#include "tests/support/temp_dir.h"
#include "tray/system_tray.h"

namespace {

constexpr UINT kOtherIconId = res::ID_TRAY_ICON + 1;

class MainWindowTrayTest : public testing::Test {
protected:
    MainWindowTrayTest() : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(m_dir.Path());
        m_desktop.SetWindowAnimation(true);
    }
    ~MainWindowTrayTest() override {
        m_window.DestroyWindow();
        CSystemTray::s_wndHiddenOwner.DestroyWindow();
        std::filesystem::current_path(m_previous);
    }

    TempDir m_dir;
    std::filesystem::path m_previous;
    test_seams::ScriptedMessageBoxes m_boxes;
    test_seams::ScriptedNotificationArea m_area;
    test_seams::ScriptedDesktop m_desktop;
    CEditorDlg m_window;
};

TEST_F(MainWindowTrayTest, StartsWithItsIconAndZoomsOutOfTheTray) {
    ASSERT_TRUE(m_window.Create());
    ASSERT_TRUE(m_area.HasIcon());
    const NOTIFYICONDATA& icon = m_area.Calls().at(0).data;
    EXPECT_EQ(icon.hWnd, m_window.GetSafeHwnd());
    EXPECT_EQ(icon.uID, UINT(res::ID_TRAY_ICON));
    EXPECT_EQ(icon.uCallbackMessage, WM_TRAYICON);
    EXPECT_STREQ(icon.szTip, "NorvexDB Editor");
    EXPECT_TRUE(m_window.IsWindowVisible());
    ASSERT_EQ(m_desktop.Zooms().size(), 1u);
    RECT place{};
    m_window.GetWindowRect(&place);
    EXPECT_EQ(CRect(m_desktop.Zooms()[0].to), CRect(place));
}

// How the icon's message reaches the window: a click on the icon, or the message itself.
struct ClickCase {
    const char* name;
    bool hidden;        // the window is in the tray when the message comes
    UINT mouseMessage;  // in lParam
    bool ofOtherIcon;   // sent with another icon's id instead of clicked
    bool restores;
};

class MainWindowClickTest : public MainWindowTrayTest,
                            public testing::WithParamInterface<ClickCase> {};

TEST_P(MainWindowClickTest, OnlyLeftButtonUpWhileHiddenRestores) {
    const ClickCase& row = GetParam();
    ASSERT_TRUE(m_window.Create());
    if (row.hidden) {
        CSystemTray::HideToTray(&m_window, FALSE);
    }
    CWnd* parentBefore = m_window.GetParent();
    const size_t zoomsBefore = m_desktop.Zooms().size();

    if (row.ofOtherIcon) {
        m_window.SendMessage(WM_TRAYICON, kOtherIconId, LPARAM(row.mouseMessage));
    } else {
        ASSERT_TRUE(m_area.Click(row.mouseMessage));
    }

    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the icon has no menu";
    if (!row.restores) {
        EXPECT_EQ(m_window.IsWindowVisible(), !row.hidden);
        EXPECT_EQ(m_window.GetParent(), parentBefore);
        EXPECT_EQ(m_desktop.Zooms().size(), zoomsBefore);
        return;
    }
    EXPECT_TRUE(m_window.IsWindowVisible());
    EXPECT_EQ(m_window.GetParent(), nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowActive(platform::WidgetOf(&m_window)));
    EXPECT_EQ(m_desktop.Zooms().size(), zoomsBefore + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, MainWindowClickTest,
    testing::Values(ClickCase{"LeftUpWhileHidden", true, WM_LBUTTONUP, false, true},
                    ClickCase{"LeftDownWhileHidden", true, WM_LBUTTONDOWN, false, false},
                    ClickCase{"RightUpWhileHidden", true, WM_RBUTTONUP, false, false},
                    ClickCase{"DoubleClickWhileHidden", true, WM_LBUTTONDBLCLK, false, false},
                    ClickCase{"MiddleUpWhileHidden", true, WM_MBUTTONUP, false, false},
                    ClickCase{"MouseMoveWhileHidden", true, WM_MOUSEMOVE, false, false},
                    ClickCase{"LeftUpOfAnotherIconWhileHidden", true, WM_LBUTTONUP, true, false},
                    ClickCase{"LeftUpWhileShown", false, WM_LBUTTONUP, false, false},
                    ClickCase{"RightUpWhileShown", false, WM_RBUTTONUP, false, false}),
    [](const testing::TestParamInfo<ClickCase>& info) { return info.param.name; });

}  // namespace
