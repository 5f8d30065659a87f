#include "platform/qt/dialog_widget.h"

#include <QCloseEvent>
#include <QContextMenuEvent>

#include "platform/qt/system_menu_popup.h"
#include "platform/qt/window_handle.h"
#include "platform/wnd.h"

namespace platform {

DialogWidget::DialogWidget(Qt::WindowFlags flags) : QWidget(nullptr, flags) {}

void DialogWidget::closeEvent(QCloseEvent* event) {
    event->ignore();
    CWnd* window = WindowObjectOf(this);
    if (window != nullptr && isEnabled()) {
        window->SendMessage(WM_CLOSE);
    }
}

void DialogWidget::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    CWnd* window = WindowObjectOf(this);
    if (window != nullptr && childAt(event->pos()) == nullptr) {
        OpenSystemMenu(*window, event->globalPos());
    }
}

void DialogWidget::paintEvent(QPaintEvent*) {
    if (CWnd* window = WindowObjectOf(this)) {
        window->SendMessage(WM_PAINT);
    }
}

}  // namespace platform
