// The desktop shell's services: windows found by class, broadcasts to top-level windows, the
// desktop's notification area and answers, the caption zoom.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/desktop_shell.h"
#include "platform/qt/rect_conversion.h"
#include "platform/shell.h"
#include "platform/test_seams.h"
#include "tests/platform/broadcast_recorder.h"
#include "tests/platform/rect_printing.h"

namespace {

using Heard = BroadcastRecorder::Heard;

// A hidden window of class className at x, y (in parent's client area for a child).
bool Make(CWnd& window, const char* className, const RECT& at, HWND parent = nullptr) {
    const DWORD style = parent != nullptr ? WS_CHILD : WS_POPUP;
    return window.CreateEx(0, className, "", style, at.left, at.top, at.right - at.left,
                           at.bottom - at.top, parent, nullptr);
}

using Walked = std::vector<std::pair<std::string, CRect>>;

BOOL RecordChild(HWND child, LPARAM lParam) {
    char className[64];
    GetClassName(child, className, sizeof className);
    RECT rect{};
    GetWindowRect(child, &rect);
    reinterpret_cast<Walked*>(lParam)->emplace_back(className, rect);
    return TRUE;
}

BOOL StopAtFirst(HWND, LPARAM lParam) {
    ++*reinterpret_cast<int*>(lParam);
    return FALSE;
}

TEST(WindowsByClassTest, ChildrenAreWalkedDepthFirstInCreationOrderWithScreenRectangles) {
    CWnd taskbar, notificationArea, clock, toolbar;
    ASSERT_TRUE(Make(taskbar, "Shell_TrayWnd", {0, 738, 1024, 768}));
    ASSERT_TRUE(Make(notificationArea, "TrayNotifyWnd", {880, 2, 1022, 28}, taskbar.GetSafeHwnd()));
    ASSERT_TRUE(Make(clock, "TrayClockWClass", {90, 0, 142, 26}, notificationArea.GetSafeHwnd()));
    ASSERT_TRUE(Make(toolbar, "ReBarWindow32", {100, 2, 800, 28}, taskbar.GetSafeHwnd()));

    Walked walked;
    EXPECT_TRUE(EnumChildWindows(taskbar.GetSafeHwnd(), RecordChild, LPARAM(&walked)));
    EXPECT_EQ(walked, (Walked{{"TrayNotifyWnd", {880, 740, 1022, 766}},
                              {"TrayClockWClass", {970, 740, 1022, 766}},
                              {"ReBarWindow32", {100, 740, 800, 766}}}));
    int visited = 0;
    EnumChildWindows(taskbar.GetSafeHwnd(), StopAtFirst, LPARAM(&visited));
    EXPECT_EQ(visited, 1);
    EXPECT_FALSE(EnumChildWindows(nullptr, RecordChild, LPARAM(&walked)));

    EXPECT_EQ(FindWindow("Shell_TrayWnd", nullptr), taskbar.GetSafeHwnd());
    EXPECT_EQ(FindWindow("TrayNotifyWnd", nullptr), nullptr) << "a child is not top-level";
    EXPECT_EQ(FindWindow("shell_traywnd", nullptr), nullptr) << "names compare exactly";
    EXPECT_FALSE(taskbar.IsWindowVisible());
    EXPECT_FALSE(notificationArea.GetStyle() & WS_VISIBLE);
}

TEST(WindowsByClassTest, FindWindowTakesTheEarliestOfAClassAndTitle) {
    CWnd first, second;
    ASSERT_TRUE(first.CreateEx(0, "NorvexTwin", "one", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr));
    ASSERT_TRUE(second.CreateEx(0, "NorvexTwin", "two", WS_POPUP | WS_VISIBLE, 0, 0, 50, 20,
                                nullptr, nullptr));
    EXPECT_EQ(FindWindow("NorvexTwin", nullptr), first.GetSafeHwnd());
    EXPECT_EQ(FindWindow("NorvexTwin", "two"), second.GetSafeHwnd());
    EXPECT_EQ(FindWindow("NorvexTwin", "three"), nullptr);
    EXPECT_FALSE(first.IsWindowVisible());
    EXPECT_TRUE(second.IsWindowVisible());
    first.DestroyWindow();
    EXPECT_EQ(FindWindow("NorvexTwin", nullptr), second.GetSafeHwnd());
}

TEST(WindowsByClassTest, ClassNamesAndWhatCreateExRefuses) {
    CWnd window;
    ASSERT_TRUE(Make(window, AfxRegisterWndClass(0), {0, 0, 0, 0}));
    EXPECT_STREQ(AfxRegisterWndClass(0), AfxRegisterWndClass(0));
    EXPECT_STRNE(AfxRegisterWndClass(0), AfxRegisterWndClass(1));
    char buffer[8];
    EXPECT_EQ(GetClassName(window.GetSafeHwnd(), buffer, sizeof buffer), 7);
    EXPECT_EQ(std::string(buffer), std::string(AfxRegisterWndClass(0)).substr(0, 7));
    EXPECT_EQ(GetClassName(nullptr, buffer, sizeof buffer), 0);

    EXPECT_FALSE(Make(window, "Again", {0, 0, 10, 10})) << "the object has a window";
    CWnd other;
    EXPECT_FALSE(Make(other, "", {0, 0, 10, 10}));
    int notAWindow = 0;
    EXPECT_FALSE(Make(other, "Child", {0, 0, 10, 10}, reinterpret_cast<HWND>(&notAWindow)));
    EXPECT_EQ(other.GetSafeHwnd(), nullptr);
}

TEST(BroadcastTest, ReachTopLevelWindowsOwnedOrNotButNoChildWindow) {
    test_seams::ScriptedNotificationArea area;
    BroadcastRecorder alone, owned, child;
    ASSERT_TRUE(alone.Create());
    ASSERT_TRUE(owned.Create(WS_POPUP, alone.GetSafeHwnd()));
    ASSERT_TRUE(child.Create(WS_CHILD, alone.GetSafeHwnd()));
    ASSERT_EQ(owned.GetParent(), &alone);

    area.RestartShell();
    area.ChangeWorkArea();

    const std::vector<Heard> expected = {{g_taskbarCreated, 0},
                                         {WM_SETTINGCHANGE, SPI_SETWORKAREA}};
    EXPECT_EQ(alone.heard, expected);
    EXPECT_EQ(owned.heard, expected);
    EXPECT_TRUE(child.heard.empty());
}

// The offscreen platform has no tray, whatever runs on the session bus.
TEST(DesktopNotificationAreaTest, RefusesWithoutATray) {
    if (QGuiApplication::platformName() != "offscreen") {
        GTEST_SKIP() << "runs on the offscreen platform";
    }
    CWnd owner;
    ASSERT_TRUE(Make(owner, "Owner", {0, 0, 10, 10}));
    NOTIFYICONDATA icon{NOTIFYICONDATA_V1_SIZE,
                        owner.GetSafeHwnd(),
                        7,
                        NIF_MESSAGE | NIF_ICON | NIF_TIP,
                        WM_APP,
                        nullptr,
                        "Tip"};
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &icon));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, &icon)) << "there is no icon to delete";
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, nullptr));
}

TEST(DesktopShellTest, WorkAreaAndAnimationComeFromTheToolkitAndNoIconMeansNoTaskbar) {
    RECT workArea{};
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &workArea, 0));
    EXPECT_EQ(CRect(workArea),
              CRect(platform::ToRect(QGuiApplication::primaryScreen()->availableGeometry())));

    const bool wasOn = QApplication::isEffectEnabled(Qt::UI_General);
    for (bool on : {true, false}) {
        QApplication::setEffectEnabled(Qt::UI_General, on);
        ANIMATIONINFO info{sizeof(ANIMATIONINFO), -1};
        ASSERT_TRUE(SystemParametersInfo(SPI_GETANIMATION, sizeof info, &info, 0));
        EXPECT_EQ(info.iMinAnimate != 0, on);
    }
    QApplication::setEffectEnabled(Qt::UI_General, wasOn);
    ANIMATIONINFO wrongSize{4, 0};
    EXPECT_FALSE(SystemParametersInfo(SPI_GETANIMATION, 4, &wrongSize, 0));

    APPBARDATA bar{APPBARDATA_SIZE, nullptr, 0, 0, {}, 0};
    EXPECT_EQ(SHAppBarMessage(ABM_GETTASKBARPOS, &bar), 0u);
}

struct IconPlacement {
    const char* name;
    QRect icon;
    UINT edge;
    CRect taskbar;
};

class TaskbarAroundIconTest : public testing::TestWithParam<IconPlacement> {};

// On a 1024 x 768 screen, with 22 x 22 icons.
TEST_P(TaskbarAroundIconTest, NearestEdgeAndAStripReachingJustPastTheIcon) {
    APPBARDATA bar{};
    platform::DesktopShell::TaskbarAroundIcon(QRect(0, 0, 1024, 768), GetParam().icon, bar);
    EXPECT_EQ(bar.uEdge, GetParam().edge);
    EXPECT_EQ(CRect(bar.rc), GetParam().taskbar);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, TaskbarAroundIconTest,
    testing::Values(
        IconPlacement{"Bottom", QRect(990, 744, 22, 22), ABE_BOTTOM, {0, 744, 1028, 768}},
        IconPlacement{"Top", QRect(600, 2, 22, 22), ABE_TOP, {0, 0, 638, 24}},
        IconPlacement{"Left", QRect(2, 400, 22, 22), ABE_LEFT, {0, 0, 24, 438}},
        IconPlacement{"Right", QRect(1000, 300, 22, 22), ABE_RIGHT, {1000, 0, 1024, 338}},
        IconPlacement{
            "CornerCountsAsBottom", QRect(1002, 746, 22, 22), ABE_BOTTOM, {0, 746, 1040, 768}}),
    [](const testing::TestParamInfo<IconPlacement>& info) { return info.param.name; });

bool IsOutline(const QObject* object) {
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget != nullptr && widget->isWindow() &&
           widget->windowFlags().testFlag(Qt::WindowTransparentForInput);
}

// Records where each side of the zoom's outline goes.
class OutlineWatch : public QObject {
public:
    OutlineWatch() { qApp->installEventFilter(this); }
    ~OutlineWatch() override { qApp->removeEventFilter(this); }

    std::map<const QObject*, std::vector<QRect>> places;

    // The rectangle that the sides make at their first places, or at their last.
    CRect Outline(bool last) const {
        QRect outline;
        for (const auto& [side, sidePlaces] : places) {
            outline |= last ? sidePlaces.back() : sidePlaces.front();
        }
        return platform::ToRect(outline);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (IsOutline(object) &&
            (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
            places[object].push_back(static_cast<QWidget*>(object)->geometry());
        }
        return false;
    }
};

TEST(CaptionZoomTest, OutlineMovesFromOneRectangleToTheOtherAndIsGoneAfterwards) {
    const RECT from{100, 100, 400, 300};
    const RECT to{900, 700, 1000, 730};
    OutlineWatch watch;
    EXPECT_TRUE(DrawAnimatedRects(nullptr, IDANI_CAPTION, &from, &to));

    ASSERT_EQ(watch.places.size(), 4u) << "one window per side";
    EXPECT_EQ(watch.Outline(false), CRect(from));
    EXPECT_EQ(watch.Outline(true), CRect(to));
    const QRect between = platform::ToQRect(from) | platform::ToQRect(to);
    for (const auto& [side, sidePlaces] : watch.places) {
        for (const QRect& place : sidePlaces) {
            EXPECT_TRUE(between.contains(place));
        }
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(IsOutline(window) && window->isVisible());
    }
    EXPECT_FALSE(DrawAnimatedRects(nullptr, IDANI_CAPTION + 1, &from, &to));
}

}  // namespace
