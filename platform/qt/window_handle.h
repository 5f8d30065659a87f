// How the layer's handles and window objects meet Qt (the layer's own sources only).
//
// An HWND is the address of the window's QWidget; it is turned back into the widget only
// while a CWnd is attached to it (CWnd::FromHandle), which guarantees that the widget lives.
#pragma once

#include <QWidget>

#include "platform/types.h"

class CWnd;

namespace platform {

inline HWND HandleOf(QWidget* widget) {
    return reinterpret_cast<HWND>(widget);
}

// The widget of an attached window object, or null.
QWidget* WidgetOf(const CWnd* window);

// The object attached to a widget, or null.
CWnd* WindowObjectOf(QWidget* widget);

// The style bits a window was made with (WS_VISIBLE and WS_DISABLED excepted: Qt keeps those).
DWORD RecordedStyle(const QWidget& widget);
void RecordStyle(QWidget& widget, DWORD style);

}  // namespace platform
