// DesktopShellService: what the shell's other services ask of the desktop: the window
// animation setting, the work area, the application bar and the caption zoom. In place is
// the desktop's, or a test's (see test_seams.h) that answers from a script and records the
// animations instead of drawing them.
#pragma once

#include "platform/shell.h"

class DesktopShellService {
public:
    virtual ~DesktopShellService() = default;
    virtual bool WindowAnimation() = 0;
    // The part of the primary screen that windows may cover, in screen pixels.
    virtual RECT WorkArea() = 0;
    // The taskbar's edge and rectangle (uEdge and rc of bar); false when the desktop says
    // nothing of a taskbar.
    virtual bool TaskbarPosition(APPBARDATA& bar) = 0;
    // The caption zoom from one screen rectangle to the other, for window; returns when done.
    virtual void DrawZoom(HWND window, const RECT& from, const RECT& to) = 0;

    static DesktopShellService& Current();
    // Puts service in place of the one in use (null: the desktop's) and returns that one.
    static DesktopShellService* Replace(DesktopShellService* service);
};
