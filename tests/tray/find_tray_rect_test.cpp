// Where the tray lies on screen, against scripted taskbars (real windows of the layer made
// under the taskbar's class names), the application bar's answers and the work area.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/test_seams.h"
#include "tests/platform/rect_printing.h"
#include "tray/system_tray.h"

namespace {

constexpr int kTaskbar = -1;

// A window inside the taskbar, at its place on screen, in the taskbar itself or in an earlier
// window of the list.
struct TaskbarChild {
    const char* className;
    RECT screen;
    int parent;  // kTaskbar, or an index into the list
};

struct AppBar {
    UINT edge;
    RECT rect;
};

struct TrayCase {
    const char* name;
    std::optional<RECT> taskbar;  // the "Shell_TrayWnd" window
    std::vector<TaskbarChild> children;
    std::optional<AppBar> appBar;
    RECT workArea;
    CRect expected;
};

constexpr RECT kScreen{0, 0, 1024, 768};
constexpr RECT kBottomTaskbar{0, 738, 1024, 768};
constexpr RECT kRightTaskbar{964, 0, 1024, 768};

// The taskbar's windows, made hidden as the row describes; destroyed with the object.
class ScriptedTaskbar {
public:
    ScriptedTaskbar(const RECT& taskbar, const std::vector<TaskbarChild>& children) {
        Make("Shell_TrayWnd", taskbar, nullptr);
        for (const TaskbarChild& child : children) {
            const CWnd& parent =
                child.parent == kTaskbar ? *m_windows.front() : *m_windows.at(child.parent + 1);
            Make(child.className, child.screen, &parent);
        }
    }

private:
    void Make(const char* className, const RECT& screen, const CWnd* parent) {
        RECT origin{0, 0, 0, 0};
        if (parent != nullptr) {
            parent->GetWindowRect(&origin);
        }
        auto window = std::make_unique<CWnd>();
        window->CreateEx(0, className, "", parent != nullptr ? WS_CHILD : WS_POPUP,
                         screen.left - origin.left, screen.top - origin.top,
                         screen.right - screen.left, screen.bottom - screen.top,
                         parent != nullptr ? parent->GetSafeHwnd() : nullptr, nullptr);
        m_windows.push_back(std::move(window));
    }

    std::vector<std::unique_ptr<CWnd>> m_windows;  // the taskbar first
};

class FindTrayRectTest : public testing::TestWithParam<TrayCase> {};

TEST_P(FindTrayRectTest, TrayRectangle) {
    const TrayCase& row = GetParam();
    test_seams::ScriptedDesktop desktop;
    desktop.SetWorkArea(row.workArea);
    if (row.appBar.has_value()) {
        desktop.SetTaskbar(row.appBar->edge, row.appBar->rect);
    }
    std::optional<ScriptedTaskbar> taskbar;
    if (row.taskbar.has_value()) {
        taskbar.emplace(*row.taskbar, row.children);
    }

    RECT rect{};
    CSystemTray::FindTrayRect(&rect);
    EXPECT_EQ(CRect(rect), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Desktops, FindTrayRectTest,
                         testing::Values(
                             // The taskbar window comes first, whatever the application bar says.
                             TrayCase{"ClockRightOfTheIcons",
                                      kBottomTaskbar,
                                      {{"ReBarWindow32", {100, 740, 800, 766}, kTaskbar},
                                       {"TrayNotifyWnd", {880, 740, 1022, 766}, kTaskbar},
                                       {"TrayClockWClass", {970, 740, 1022, 766}, 1}},
                                      AppBar{ABE_TOP, {0, 0, 1024, 30}},
                                      kScreen,
                                      {880, 740, 970, 766}},
                             TrayCase{"ClockAboveTheIcons",
                                      kRightTaskbar,
                                      {{"TrayNotifyWnd", {966, 600, 1022, 766}, kTaskbar},
                                       {"TrayClockWClass", {966, 600, 1022, 630}, 0}},
                                      std::nullopt,
                                      kScreen,
                                      {966, 630, 1022, 766}},
                             // The walk ends at the clock, before the notification area.
                             TrayCase{"ClockBeforeTheNotificationArea",
                                      kBottomTaskbar,
                                      {{"TrayClockWClass", {970, 740, 1022, 766}, kTaskbar},
                                       {"TrayNotifyWnd", {880, 740, 968, 766}, kTaskbar}},
                                      std::nullopt,
                                      kScreen,
                                      {0, 738, 970, 768}},
                             // Class names compare with their letter case.
                             TrayCase{"NoNotificationArea",
                                      kBottomTaskbar,
                                      {{"ReBarWindow32", {100, 740, 800, 766}, kTaskbar},
                                       {"traynotifywnd", {880, 740, 1022, 766}, kTaskbar}},
                                      std::nullopt,
                                      kScreen,
                                      {0, 738, 1024, 768}},
                             TrayCase{"AppBarLeft",
                                      std::nullopt,
                                      {},
                                      AppBar{ABE_LEFT, {0, 0, 60, 768}},
                                      kScreen,
                                      {0, 668, 60, 752}},
                             TrayCase{"AppBarRight",
                                      std::nullopt,
                                      {},
                                      AppBar{ABE_RIGHT, kRightTaskbar},
                                      kScreen,
                                      {964, 668, 1024, 752}},
                             TrayCase{"AppBarTop",
                                      std::nullopt,
                                      {},
                                      AppBar{ABE_TOP, {0, 0, 1024, 30}},
                                      kScreen,
                                      {924, 0, 1008, 30}},
                             TrayCase{"AppBarBottom",
                                      std::nullopt,
                                      {},
                                      AppBar{ABE_BOTTOM, kBottomTaskbar},
                                      kScreen,
                                      {924, 738, 1008, 768}},
                             TrayCase{"NoTaskbarAtAll",
                                      std::nullopt,
                                      {},
                                      std::nullopt,
                                      {0, 0, 1024, 740},
                                      {874, 710, 1024, 740}}),
                         [](const testing::TestParamInfo<TrayCase>& info) {
                             return info.param.name;
                         });

}  // namespace
