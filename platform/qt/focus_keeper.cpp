#include "platform/qt/focus_keeper.h"

#include <QApplication>

#include "platform/qt/modal_runs.h"

namespace platform {

FocusKeeper::FocusKeeper() : m_focus(QApplication::focusWidget()) {}

void FocusKeeper::Restore() const {
    QWidget* focus = m_focus.data();
    // At the end of the session no window is to take the keyboard any more.
    if (focus == nullptr || !focus->isVisible() || !focus->isEnabled() || ModalRunsRefused()) {
        return;
    }
    // A disabled window forgets which of its controls had the focus, so it is set again.
    focus->setFocus(Qt::ActiveWindowFocusReason);
    ActivateWindow(*focus->window());
}

void ActivateWindow(QWidget& window) {
    window.activateWindow();
}

}  // namespace platform
