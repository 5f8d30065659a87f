#include "platform/qt/broadcast.h"

#include <QApplication>
#include <vector>

#include "platform/qt/window_handle.h"
#include "platform/registered_message.h"
#include "platform/shell.h"
#include "platform/wnd.h"

namespace platform {
namespace {

std::vector<HWND> TopLevelWindows() {
    std::vector<HWND> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (WindowObjectOf(widget) != nullptr) {
            windows.push_back(HandleOf(widget));
        }
    }
    return windows;
}

}  // namespace

void PostToTopLevelWindows(UINT message, WPARAM wParam, LPARAM lParam) {
    for (HWND window : TopLevelWindows()) {
        CWnd::FromHandle(window)->PostMessage(message, wParam, lParam);
    }
}

void SendToTopLevelWindows(UINT message, WPARAM wParam, LPARAM lParam) {
    for (HWND window : TopLevelWindows()) {
        if (CWnd* target = CWnd::FromHandle(window)) {
            target->SendMessage(message, wParam, lParam);
        }
    }
}

void AnnounceTaskbarCreated() {
    static const UINT taskbarCreated = RegisterWindowMessage("TaskbarCreated");
    PostToTopLevelWindows(taskbarCreated, 0, 0);
}

void AnnounceWorkAreaChange() {
    PostToTopLevelWindows(WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
}

}  // namespace platform
