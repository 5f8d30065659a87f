#include "platform/message_box.h"

#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

#include "platform/qt/widget_text.h"
#include "platform/qt/window_handle.h"
#include "platform/win_app.h"
#include "platform/wnd.h"

namespace {

QMessageBox::Icon IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONASTERISK:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

int AnswerOf(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        default:
            return IDOK;
    }
}

// A box of its own window (never a Qt child of the owner, which is disabled while the box
// waits) that stays above the owner, waiting in an event loop of its own.
class DesktopMessageBox final : public MessageBoxService {
public:
    int Show(const MessageBoxRequest& request) override {
        const bool yesNo = (request.type & MB_TYPEMASK) == MB_YESNO;
        QMessageBox box(IconOf(request.type), platform::UnicodeFromCp1251(request.caption),
                        platform::UnicodeFromCp1251(request.text),
                        yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
        if (yesNo) {
            const bool secondIsDefault = (request.type & MB_DEFMASK) == MB_DEFBUTTON2;
            box.setDefaultButton(secondIsDefault ? QMessageBox::No : QMessageBox::Yes);
        }
        CWnd* owner = CWnd::FromHandle(request.owner);
        const BOOL ownerWasDisabled = owner != nullptr && owner->EnableWindow(FALSE);
        if (QWidget* ownerWidget = platform::WidgetOf(owner)) {
            box.winId();
            ownerWidget->winId();
            box.windowHandle()->setTransientParent(ownerWidget->windowHandle());
        }
        bool answered = false;
        QEventLoop loop;
        QObject::connect(&box, &QMessageBox::finished, &loop, [&answered, &loop] {
            answered = true;
            loop.quit();
        });
        box.show();
        while (!answered) {
            loop.exec();
        }
        if (owner != nullptr && CWnd::FromHandle(request.owner) == owner) {
            owner->EnableWindow(!ownerWasDisabled);
        }
        return AnswerOf(box.standardButton(box.clickedButton()));
    }
};

MessageBoxService& Desktop() {
    static DesktopMessageBox desktop;
    return desktop;
}

MessageBoxService*& ServiceInPlace() {
    static MessageBoxService* current = &Desktop();
    return current;
}

}  // namespace

MessageBoxService& MessageBoxService::Current() {
    return *ServiceInPlace();
}

MessageBoxService* MessageBoxService::Replace(MessageBoxService* service) {
    MessageBoxService* previous = ServiceInPlace();
    ServiceInPlace() = service != nullptr ? service : &Desktop();
    return previous;
}

namespace platform {

int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    return MessageBoxService::Current().Show(
        {owner, caption != nullptr ? caption : AfxGetAppName(), text != nullptr ? text : "", type});
}

}  // namespace platform

int AfxMessageBox(const char* text, UINT type, UINT) {
    const CWinApp* app = AfxGetApp();
    const CWnd* mainWindow = app != nullptr ? app->m_pMainWnd : nullptr;
    return platform::ShowMessageBox(mainWindow ? mainWindow->GetSafeHwnd() : nullptr, text, nullptr,
                                    type);
}
