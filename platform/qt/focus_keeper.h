// FocusKeeper: the control that has the keyboard focus when a modal run begins (a dialog's
// DoModal, a message box) gets it back when the run is over, in its window made the active
// one again, as the desktop does when a modal window goes away. This also holds without a
// window manager, which would otherwise leave the keyboard with no window at all.
#pragma once

#include <QPointer>
#include <QWidget>

namespace platform {

class FocusKeeper {
public:
    FocusKeeper();
    FocusKeeper(const FocusKeeper&) = delete;
    FocusKeeper& operator=(const FocusKeeper&) = delete;

    // Gives the focus back, when that control is still there, shown and enabled, and the
    // session has not ended.
    void Restore() const;

private:
    QPointer<QWidget> m_focus;
};

// Makes a top-level window the active one, so that it takes the keyboard focus.
void ActivateWindow(QWidget& window);

}  // namespace platform
