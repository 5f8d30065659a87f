#include "platform/shell.h"

#include <QApplication>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "platform/desktop_shell_service.h"
#include "platform/notification_area_service.h"
#include "platform/qt/widget_text.h"
#include "platform/qt/window_class.h"
#include "platform/qt/window_handle.h"
#include "platform/wnd.h"

namespace {

constexpr DWORD kVersion = 6;

// The widget of a window of the layer; null when hWnd is not one.
QWidget* LiveWidget(HWND window) {
    return platform::WidgetOf(CWnd::FromHandle(window));
}

bool TitleMatches(const QWidget& widget, const char* windowName) {
    return windowName == nullptr || widget.windowTitle() == platform::UnicodeFromCp1251(windowName);
}

// Calls proc for the made windows below widget, depth first; false once proc said stop.
bool WalkMadeWindows(const QWidget& widget, WNDENUMPROC proc, LPARAM lParam) {
    for (QWidget* child : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const bool made = !platform::WindowClass(*child).isEmpty();
        if (made && !proc(platform::HandleOf(child), lParam)) {
            return false;
        }
        if (!WalkMadeWindows(*child, proc, lParam)) {
            return false;
        }
    }
    return true;
}

}  // namespace

BOOL Shell_NotifyIcon(DWORD message, NOTIFYICONDATA* data) {
    return data != nullptr ? NotificationAreaService::Current().Notify(message, *data) : FALSE;
}

DWORD GetVersion() {
    return kVersion;
}

HWND FindWindow(const char* className, const char* windowName) {
    if (className == nullptr) {
        return nullptr;
    }
    QWidget* earliest = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const bool matches =
            platform::WindowClass(*widget) == className && TitleMatches(*widget, windowName);
        if (matches && (earliest == nullptr || platform::WindowClassSerial(*widget) <
                                                   platform::WindowClassSerial(*earliest))) {
            earliest = widget;
        }
    }
    return earliest != nullptr ? platform::HandleOf(earliest) : nullptr;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    const QWidget* widget = LiveWidget(parent);
    if (widget == nullptr || proc == nullptr) {
        return FALSE;
    }
    WalkMadeWindows(*widget, proc, lParam);
    return TRUE;
}

int GetClassName(HWND window, char* buffer, int maxCount) {
    const QWidget* widget = LiveWidget(window);
    if (widget == nullptr || buffer == nullptr || maxCount <= 0) {
        return 0;
    }
    const QByteArray className = platform::WindowClass(*widget);
    const int length = std::min(int(className.size()), maxCount - 1);
    std::memcpy(buffer, className.constData(), size_t(length));
    buffer[length] = '\0';
    return length;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
    CWnd* object = CWnd::FromHandle(window);
    if (object == nullptr || rect == nullptr) {
        return FALSE;
    }
    object->GetWindowRect(rect);
    return TRUE;
}

UINT_PTR SHAppBarMessage(DWORD message, APPBARDATA* data) {
    if (message != ABM_GETTASKBARPOS || data == nullptr) {
        return 0;
    }
    return DesktopShellService::Current().TaskbarPosition(*data) ? 1 : 0;
}

BOOL SystemParametersInfo(UINT action, UINT, void* pv, UINT) {
    if (pv == nullptr) {
        return FALSE;
    }
    switch (action) {
        case SPI_GETWORKAREA:
            *static_cast<RECT*>(pv) = DesktopShellService::Current().WorkArea();
            return TRUE;
        case SPI_GETANIMATION: {
            auto* info = static_cast<ANIMATIONINFO*>(pv);
            if (info->cbSize != sizeof(ANIMATIONINFO)) {
                return FALSE;
            }
            info->iMinAnimate = DesktopShellService::Current().WindowAnimation() ? 1 : 0;
            return TRUE;
        }
        default:
            return FALSE;
    }
}

BOOL DrawAnimatedRects(HWND hwnd, int animation, const RECT* from, const RECT* to) {
    if (animation != IDANI_CAPTION || from == nullptr || to == nullptr) {
        return FALSE;
    }
    DesktopShellService::Current().DrawZoom(hwnd, *from, *to);
    return TRUE;
}

const char* AfxRegisterWndClass(UINT classStyle) {
    // Names handed out stay valid for the life of the process.
    static auto* names = new std::map<UINT, std::string>;
    std::string& name = (*names)[classStyle];
    if (name.empty()) {
        name = "NorvexWindow:" + std::to_string(classStyle);
    }
    return name.c_str();
}
