// DesktopShell: the desktop's answers to the shell's questions: the toolkit's general
// UI-effects setting for window animation, the primary screen's available geometry for the
// work area, the tray icon's place for the application bar, and a ZoomOutline for the zoom.
#pragma once

#include <QRect>

#include "platform/desktop_shell_service.h"

namespace platform {

class DesktopShell final : public DesktopShellService {
public:
    bool WindowAnimation() override;
    RECT WorkArea() override;
    bool TaskbarPosition(APPBARDATA& bar) override;
    void DrawZoom(HWND window, const RECT& from, const RECT& to) override;

    // The taskbar that a tray icon at icon on screen stands for: the screen edge nearest to
    // the icon, and a strip along it from the screen's start to 16 pixels past the icon, as
    // deep as the icon lies from the edge (see SHAppBarMessage).
    static void TaskbarAroundIcon(const QRect& screen, const QRect& icon, APPBARDATA& bar);
};

}  // namespace platform
