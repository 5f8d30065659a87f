// What the GUI tests do to the layer's windows through Qt.
#pragma once

#include <QApplication>
#include <QMessageBox>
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

// The desktop's message box that is showing, or null.
inline QMessageBox* ShownMessageBox() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (box != nullptr && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

// Whether widget gets the keyboard focus soon (the window system's news may come later).
inline bool TakesTheFocus(const QWidget* widget) {
    return QTest::qWaitFor([widget] { return QApplication::focusWidget() == widget; });
}

}  // namespace window_support
