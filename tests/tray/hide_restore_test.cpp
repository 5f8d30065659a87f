// Hiding a window into the tray and restoring it: its parent, visibility and activation, the
// caption zoom between the window and the tray, the hidden owner window, and a modal loop
// that lives through it all.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "platform/dialog.h"
#include "platform/qt/window_handle.h"
#include "platform/test_seams.h"
#include "tests/platform/rect_printing.h"
#include "tests/platform/test_templates.h"
#include "tray/system_tray.h"

namespace {

// With no taskbar and no application bar, the tray is this corner of the work area.
constexpr RECT kWorkArea{0, 0, 1024, 740};
// The tray corner is the 150 by 30 rectangle at the bottom right of kWorkArea (left 1024 - 150 =
// 874, top 740 - 30 = 710); the hiding zoom must end on it and the restoring zoom must start from
// it.
constexpr CRect kTrayCorner{874, 710, 1024, 740};

// Fixture whose scripted desktop has its work area set before each test body runs, so the tray
// corner the zooms use is kTrayCorner.
class HideRestoreTest : public testing::Test {
protected:
    HideRestoreTest() { m_desktop.SetWorkArea(kWorkArea); }
    // The hidden owner window lives until the program ends; each test starts without it.
    ~HideRestoreTest() override { CSystemTray::s_wndHiddenOwner.DestroyWindow(); }

    // Scripted desktop that supplies the work area and the window-animation setting, and records
    // each caption zoom as a window with from and to rectangles.
    test_seams::ScriptedDesktop m_desktop;
};

// One row of the zoom table: name becomes the test's suffix, desktopAnimates is the desktop's own
// animation setting, forceAnimation is passed to both HideToTray and RestoreFromTray, and zooms is
// the expected outcome.
struct ZoomCase {
    const char* name;
    bool desktopAnimates;
    BOOL forceAnimation;
    bool zooms;
};

class HideRestoreZoomTest : public HideRestoreTest, public testing::WithParamInterface<ZoomCase> {};

TEST_P(HideRestoreZoomTest, HiddenIsAnInvisibleChildOfTheHiddenOwnerRestoredIsActiveAndAlone) {
    const ZoomCase& row = GetParam();
    m_desktop.SetWindowAnimation(row.desktopAnimates);
    CDialog window(test_templates::kSample);
    ASSERT_TRUE(window.Create());
    // The place is read while the window still shows, so the restoring zoom can be checked to end
    // exactly where the hiding zoom began.
    RECT place{};
    window.GetWindowRect(&place);

    CSystemTray::HideToTray(&window, row.forceAnimation);
    EXPECT_EQ(window.GetParent(), &CSystemTray::s_wndHiddenOwner);
    EXPECT_FALSE(window.IsWindowVisible());
    EXPECT_FALSE(window.GetStyle() & WS_VISIBLE);
    // Taking the window in as a child must not make the hidden owner show.
    EXPECT_FALSE(CSystemTray::s_wndHiddenOwner.IsWindowVisible());

    CSystemTray::RestoreFromTray(&window, row.forceAnimation);
    // Restoring takes the window away from the hidden owner again, leaving it with no parent.
    EXPECT_EQ(window.GetParent(), nullptr);
    EXPECT_TRUE(window.GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(window.IsWindowVisible());
    // Activation is checked on the Qt widget behind the window; the wait gives the event loop time
    // to deliver it.
    EXPECT_TRUE(QTest::qWaitForWindowActive(platform::WidgetOf(&window)));

    // The "Off" row: with neither the desktop setting nor the forced flag, no zoom may be recorded
    // in either direction.
    if (!row.zooms) {
        EXPECT_TRUE(m_desktop.Zooms().empty());
        return;
    }
    // Exactly two zooms, in call order: index 0 from hiding, index 1 from restoring.
    ASSERT_EQ(m_desktop.Zooms().size(), 2u);
    const auto& hiding = m_desktop.Zooms()[0];
    const auto& restoring = m_desktop.Zooms()[1];
    EXPECT_EQ(hiding.window, window.GetSafeHwnd());
    EXPECT_EQ(CRect(hiding.from), CRect(place));
    EXPECT_EQ(CRect(hiding.to), kTrayCorner);
    EXPECT_EQ(restoring.window, window.GetSafeHwnd());
    EXPECT_EQ(CRect(restoring.from), kTrayCorner);
    EXPECT_EQ(CRect(restoring.to), CRect(place));
}

// The first two rows show that either the desktop setting or the forced flag alone is enough for
// both zooms.
INSTANTIATE_TEST_SUITE_P(Animation, HideRestoreZoomTest,
                         testing::Values(ZoomCase{"DesktopAnimates", true, FALSE, true},
                                         ZoomCase{"Forced", false, TRUE, true},
                                         ZoomCase{"Off", false, FALSE, false}),
                         [](const testing::TestParamInfo<ZoomCase>& info) {
                             return info.param.name;
                         });

// The hidden owner is made by the first hide, reused while it exists, and made again by the next
// hide once it has been destroyed.
TEST_F(HideRestoreTest, HiddenOwnerIsMadeAtTheFirstHideKeptAndMadeAgainWhenGone) {
    CDialog window(test_templates::kSample);
    ASSERT_TRUE(window.Create());
    // The fixture's destructor destroyed any owner a previous test left, so none exists yet.
    EXPECT_EQ(CSystemTray::s_wndHiddenOwner.GetSafeHwnd(), nullptr);

    CSystemTray::HideToTray(&window, FALSE);
    const HWND owner = CSystemTray::s_wndHiddenOwner.GetSafeHwnd();
    ASSERT_NE(owner, nullptr);
    CSystemTray::RestoreFromTray(&window, FALSE);
    CSystemTray::HideToTray(&window, FALSE);
    EXPECT_EQ(CSystemTray::s_wndHiddenOwner.GetSafeHwnd(), owner);

    CSystemTray::RestoreFromTray(&window, FALSE);
    // The window has been restored first, so it is no longer the owner's child when the owner is
    // destroyed.
    CSystemTray::s_wndHiddenOwner.DestroyWindow();
    CSystemTray::HideToTray(&window, FALSE);
    EXPECT_NE(CSystemTray::s_wndHiddenOwner.GetSafeHwnd(), nullptr);
    EXPECT_EQ(window.GetParent(), &CSystemTray::s_wndHiddenOwner);
    EXPECT_FALSE(window.IsWindowVisible());
}

// Hiding a window must not end its modal loop: only EndDialog does.
TEST_F(HideRestoreTest, ModalLoopGoesOnWhileTheWindowIsInTheTray) {
    CDialog window(test_templates::kSample);
    bool stillRunningWhileHidden = false;
    // The timers can only fire once DoModal's loop is running; each step queues the next with a
    // zero delay so that it runs on a later pass of that same loop.
    QTimer::singleShot(0, [&] {
        CSystemTray::HideToTray(&window, FALSE);
        QTimer::singleShot(0, [&] {
            // Evaluated inside the running loop, so a live handle with the window hidden shows
            // that hiding did not end the dialog.
            stillRunningWhileHidden = window.GetSafeHwnd() != nullptr && !window.IsWindowVisible();
            CSystemTray::RestoreFromTray(&window, FALSE);
            QTimer::singleShot(0, [&] { window.EndDialog(IDOK); });
        });
    });
    // IDOK can only come from the EndDialog in the last queued step.
    EXPECT_EQ(window.DoModal(), IDOK);
    EXPECT_TRUE(stillRunningWhileHidden);
}

}  // namespace
