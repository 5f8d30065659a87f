#include "platform/message_box.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

#include "platform/qt/focus_keeper.h"
#include "platform/qt/modal_runs.h"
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

// Waiting for the answer to a box; the end of the session ends the wait unanswered.
class AnswerWait final : public platform::ModalRun {
public:
    explicit AnswerWait(QMessageBox& box) {
        QObject::connect(&box, &QMessageBox::finished, &m_loop, [this] { Stop(true); });
    }

    // True when the box was answered, false when the session ended first.
    bool Run() {
        while (!m_bStopped) {
            m_loop.exec();
        }
        return m_bAnswered;
    }
    void EndUnanswered() override { Stop(false); }

private:
    void Stop(bool answered) {
        if (!m_bStopped) {
            m_bStopped = true;
            m_bAnswered = answered;
            m_loop.quit();
        }
    }

    QEventLoop m_loop;
    bool m_bStopped = false;
    bool m_bAnswered = false;
};

// A box of its own window (never a Qt child of the owner, which is disabled while the box
// waits) that stays above the owner and takes the keyboard, waiting in an event loop of its
// own; the control that had the keyboard focus gets it back afterwards.
class DesktopMessageBox final : public MessageBoxService {
public:
    int Show(const MessageBoxRequest& request) override {
        const platform::FocusKeeper focus;
        const bool yesNo = (request.type & MB_TYPEMASK) == MB_YESNO;
        LayerMessageBox box(request, yesNo);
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
        AnswerWait wait(box);
        box.show();
        platform::ActivateWindow(box);
        const bool answered = wait.Run();
        box.hide();
        if (owner != nullptr && CWnd::FromHandle(request.owner) == owner) {
            owner->EnableWindow(!ownerWasDisabled);
        }
        focus.Restore();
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
