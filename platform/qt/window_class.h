// The class names of the windows that CWnd::CreateEx makes (the layer's own sources only).
// A window keeps its class name for its life; windows are numbered in the order they got one,
// so that a search finds the earliest.
#pragma once

#include <QByteArray>
#include <QWidget>

namespace platform {

void SetWindowClass(QWidget& widget, const QByteArray& className);
// Empty for a window that was not made by CWnd::CreateEx.
QByteArray WindowClass(const QWidget& widget);
// The serial number of the window's class name: lower for earlier windows.
qulonglong WindowClassSerial(const QWidget& widget);

}  // namespace platform
