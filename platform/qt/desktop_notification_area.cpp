#include "platform/qt/desktop_notification_area.h"

#include <QCoreApplication>
#include <cstring>
#include <string_view>

#include "platform/qt/handle_objects.h"
#include "platform/qt/widget_text.h"
#include "platform/wnd.h"

namespace platform {
namespace {

constexpr size_t kTipLength = 63;

// The mouse message that stands for an activation; 0 for none.
UINT MouseMessageOf(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::Trigger:
            return WM_LBUTTONUP;
        case QSystemTrayIcon::Context:
            return WM_RBUTTONUP;
        case QSystemTrayIcon::DoubleClick:
            return WM_LBUTTONDBLCLK;
        case QSystemTrayIcon::MiddleClick:
            return WM_MBUTTONUP;
        default:
            return 0;
    }
}

QString TipOf(const NOTIFYICONDATA& data) {
    const size_t length = strnlen(data.szTip, kTipLength);
    return UnicodeFromCp1251(std::string_view(data.szTip, length));
}

// The icon's activations are posted to its owner, so that nothing the owner does about them
// (deleting or making the icon anew) runs inside the icon's own signal.
void ConnectActivations(QSystemTrayIcon& icon, const NOTIFYICONDATA& data) {
    const HWND owner = data.hWnd;
    const UINT id = data.uID;
    const UINT callbackMessage = data.uCallbackMessage;
    QObject::connect(&icon, &QSystemTrayIcon::activated,
                     [owner, id, callbackMessage](QSystemTrayIcon::ActivationReason reason) {
                         CWnd* window = CWnd::FromHandle(owner);
                         const UINT mouseMessage = MouseMessageOf(reason);
                         if (window != nullptr && mouseMessage != 0) {
                             window->PostMessage(callbackMessage, id, LPARAM(mouseMessage));
                         }
                     });
}

}  // namespace

DesktopNotificationArea& DesktopNotificationArea::Instance() {
    static DesktopNotificationArea desktop;
    return desktop;
}

BOOL DesktopNotificationArea::Notify(DWORD message, const NOTIFYICONDATA& data) {
    switch (message) {
        case NIM_ADD:
            return Add(data);
        case NIM_DELETE:
            return Delete(data);
        default:
            return FALSE;
    }
}

// An icon that is there already is made anew: a tray host that has restarted knows nothing
// of the old one, and the toolkit does not register a StatusNotifierItem again by itself.
BOOL DesktopNotificationArea::Add(const NOTIFYICONDATA& data) {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        return FALSE;
    }
    Delete(data);
    auto* icon = new QSystemTrayIcon(QCoreApplication::instance());
    if (data.uFlags & NIF_ICON) {
        icon->setIcon(data.hIcon != nullptr ? data.hIcon->icon : QIcon());
    }
    if (data.uFlags & NIF_TIP) {
        icon->setToolTip(TipOf(data));
    }
    if (data.uFlags & NIF_MESSAGE) {
        ConnectActivations(*icon, data);
    }
    icon->show();
    m_icons[{data.hWnd, data.uID}] = icon;
    return TRUE;
}

BOOL DesktopNotificationArea::Delete(const NOTIFYICONDATA& data) {
    const auto found = m_icons.find({data.hWnd, data.uID});
    if (found == m_icons.end()) {
        return FALSE;
    }
    delete found->second.data();
    m_icons.erase(found);
    return TRUE;
}

QRect DesktopNotificationArea::IconGeometry() const {
    for (const auto& [key, icon] : m_icons) {
        if (icon != nullptr && icon->geometry().isValid()) {
            return icon->geometry();
        }
    }
    return {};
}

}  // namespace platform
