// DesktopShell: the desktop's answers to the shell's questions: the toolkit's general
// UI-effects setting for window animation, the primary screen's available geometry for the
// work area, the tray icon's place for the application bar, and a ZoomOutline for the zoom.
#pragma once

#include "platform/desktop_shell_service.h"

namespace platform {

class DesktopShell final : public DesktopShellService {
public:
    bool WindowAnimation() override;
    RECT WorkArea() override;
    bool TaskbarPosition(APPBARDATA& bar) override;
    void DrawZoom(HWND window, const RECT& from, const RECT& to) override;
};

}  // namespace platform
