// What the GUI tests do to the layer's windows through Qt.
#pragma once

#include <QTest>
#include <QWidget>

#include "platform/qt/window_handle.h"
#include "platform/wnd.h"

namespace window_support {

// The widget of a dialog's control.
inline QWidget* Control(CWnd& dialog, int id) {
    return platform::WidgetOf(dialog.GetDlgItem(id));
}

// Makes the window the active one, as a click on it would, so that keys and shortcuts reach
// it; false when it did not become active.
inline bool Activate(CWnd& window) {
    QWidget* widget = platform::WidgetOf(&window);
    widget->activateWindow();
    return QTest::qWaitForWindowActive(widget);
}

}  // namespace window_support
