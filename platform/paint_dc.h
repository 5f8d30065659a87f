// CPaintDC: what a WM_PAINT handler paints with. It paints only while the window is being
// painted (its WM_PAINT comes from the window's own painting); made at any other time it is
// inert: GetSafeHdc gives null and drawing does nothing.
#pragma once

#include <memory>

#include "platform/types.h"

class CWnd;

class CPaintDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC();
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    HDC GetSafeHdc() const { return m_target.get(); }
    // Draws icon at its standard size (SM_CXICON by SM_CYICON) with its top-left corner at x, y.
    BOOL DrawIcon(int x, int y, HICON icon);

private:
    std::unique_ptr<platform::PaintTarget> m_target;
};

// SM_CXICON and SM_CYICON, the standard icon size in pixels; 0 for other metrics.
int GetSystemMetrics(int index);
