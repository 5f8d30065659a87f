#include "platform/qt/desktop_shell.h"

#include <QApplication>
#include <QScreen>
#include <algorithm>
#include <array>

#include "platform/qt/desktop_notification_area.h"
#include "platform/qt/rect_conversion.h"
#include "platform/qt/zoom_outline.h"

namespace platform {
namespace {

// How far the taskbar that the application bar describes reaches past the tray icon, so that
// the program's tray box, which ends that far before the taskbar's end, ends at the icon.
constexpr int kPastIcon = 16;

QRect ScreenGeometryAt(const QPoint& point) {
    const QScreen* screen = QGuiApplication::screenAt(point);
    return (screen != nullptr ? screen : QGuiApplication::primaryScreen())->geometry();
}

// The screen edge nearest to the icon. An icon in a corner is as near to two edges; panels lie
// along the bottom or the top more often than along a side, so those come first.
UINT NearestEdge(const QRect& screen, const QRect& icon) {
    struct Edge {
        UINT edge;
        int distance;
    };
    const std::array<Edge, 4> edges = {{{ABE_BOTTOM, screen.bottom() - icon.bottom()},
                                        {ABE_TOP, icon.top() - screen.top()},
                                        {ABE_LEFT, icon.left() - screen.left()},
                                        {ABE_RIGHT, screen.right() - icon.right()}}};
    return std::min_element(edges.begin(), edges.end(),
                            [](const Edge& a, const Edge& b) { return a.distance < b.distance; })
        ->edge;
}

RECT StripAlongEdge(const QRect& screenRect, const QRect& iconRect, UINT edge) {
    const RECT screen = ToRect(screenRect);
    const RECT icon = ToRect(iconRect);
    switch (edge) {
        case ABE_LEFT:
            return {screen.left, screen.top, icon.right, icon.bottom + kPastIcon};
        case ABE_RIGHT:
            return {icon.left, screen.top, screen.right, icon.bottom + kPastIcon};
        case ABE_TOP:
            return {screen.left, screen.top, icon.right + kPastIcon, icon.bottom};
        default:
            return {screen.left, icon.top, icon.right + kPastIcon, screen.bottom};
    }
}

}  // namespace

bool DesktopShell::WindowAnimation() {
    return QApplication::isEffectEnabled(Qt::UI_General);
}

RECT DesktopShell::WorkArea() {
    return ToRect(QGuiApplication::primaryScreen()->availableGeometry());
}

bool DesktopShell::TaskbarPosition(APPBARDATA& bar) {
    const QRect icon = DesktopNotificationArea::Instance().IconGeometry();
    if (icon.isEmpty()) {
        return false;
    }
    TaskbarAroundIcon(ScreenGeometryAt(icon.center()), icon, bar);
    return true;
}

void DesktopShell::TaskbarAroundIcon(const QRect& screen, const QRect& icon, APPBARDATA& bar) {
    bar.uEdge = NearestEdge(screen, icon);
    bar.rc = StripAlongEdge(screen, icon, bar.uEdge);
}

void DesktopShell::DrawZoom(HWND, const RECT& from, const RECT& to) {
    ZoomOutline outline;
    outline.Run(ToQRect(from), ToQRect(to));
}

}  // namespace platform
