#include "platform/message_box.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include "platform/qt/modal_runs.h"
#include "platform/qt/owned_dialog_run.h"
#include "platform/qt/widget_text.h"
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

// A box of the layer. Escape and the close request answer only a box with a button for them
// (OK): a Yes/No box has no Cancel, so it waits for Yes or No.
class LayerMessageBox final : public QMessageBox {
public:
    LayerMessageBox(const MessageBoxRequest& request, bool yesNo)
        : QMessageBox(IconOf(request.type), platform::UnicodeFromCp1251(request.caption),
                      platform::UnicodeFromCp1251(request.text),
                      yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok),
          m_bYesNo(yesNo) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (m_bYesNo && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (m_bYesNo) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

private:
    bool m_bYesNo;
};

// A box of its own window, waiting over its owner (owned_dialog_run.h).
class DesktopMessageBox final : public MessageBoxService {
public:
    int Show(const MessageBoxRequest& request) override {
        const bool yesNo = (request.type & MB_TYPEMASK) == MB_YESNO;
        LayerMessageBox box(request, yesNo);
        if (yesNo) {
            const bool secondIsDefault = (request.type & MB_DEFMASK) == MB_DEFBUTTON2;
            box.setDefaultButton(secondIsDefault ? QMessageBox::No : QMessageBox::Yes);
        }
        const bool answered = platform::RunOwnedDialog(box, request.owner);
        return answered ? AnswerOf(box.standardButton(box.clickedButton())) : IDCANCEL;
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
    if (ModalRunsRefused()) {
        return IDCANCEL;
    }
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
