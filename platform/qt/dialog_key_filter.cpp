#include "platform/qt/dialog_key_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include "platform/qt/virtual_keys.h"
#include "platform/qt/window_handle.h"
#include "platform/wnd.h"

namespace platform {
namespace {

// A key press travels up from the focused widget to its parents while they ignore it; only
// its first delivery is a new key.
bool IsFirstDelivery(const QWidget& receiver) {
    const QWidget* focus = receiver.window()->focusWidget();
    return focus != nullptr ? focus == &receiver : receiver.isWindow();
}

MSG KeyMessage(QWidget& receiver, const QKeyEvent& event) {
    const bool alt = event.modifiers() & Qt::AltModifier;
    const bool control = event.modifiers() & Qt::ControlModifier;
    return {HandleOf(&receiver),      alt && !control ? WM_SYSKEYDOWN : WM_KEYDOWN,
            VirtualKeyOf(event),      1,
            DWORD(event.timestamp()), {0, 0}};
}

class DialogKeyFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* receiver = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::KeyPress || receiver == nullptr ||
            !IsFirstDelivery(*receiver)) {
            return false;
        }
        MSG message = KeyMessage(*receiver, static_cast<const QKeyEvent&>(*event));
        for (QWidget* widget = receiver; widget != nullptr;
             widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
            CWnd* window = WindowObjectOf(widget);
            if (window != nullptr && window->PreTranslateMessage(&message)) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace

void InstallDialogKeyFilter() {
    static QPointer<DialogKeyFilter> installed;
    if (installed == nullptr) {
        installed = new DialogKeyFilter(qApp);
        qApp->installEventFilter(installed);
    }
}

}  // namespace platform
