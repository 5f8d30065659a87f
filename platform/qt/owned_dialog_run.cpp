#include "platform/qt/owned_dialog_run.h"

#include <QDialog>
#include <QEventLoop>
#include <QWindow>

#include "platform/qt/focus_keeper.h"
#include "platform/qt/modal_runs.h"
#include "platform/qt/window_handle.h"
#include "platform/wnd.h"

namespace platform {
namespace {

// Waiting for the dialog to be finished; the end of the session ends the wait unanswered.
class AnswerWait final : public ModalRun {
public:
    explicit AnswerWait(QDialog& dialog) {
        QObject::connect(&dialog, &QDialog::finished, &m_loop, [this] { Stop(true); });
    }

    // True when the dialog was finished, false when the session ended first.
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

}  // namespace

bool RunOwnedDialog(QDialog& dialog, HWND owner) {
    const FocusKeeper focus;
    CWnd* ownerWindow = CWnd::FromHandle(owner);
    const BOOL ownerWasDisabled = ownerWindow != nullptr && ownerWindow->EnableWindow(FALSE);
    if (QWidget* ownerWidget = WidgetOf(ownerWindow)) {
        dialog.winId();
        ownerWidget->winId();
        dialog.windowHandle()->setTransientParent(ownerWidget->windowHandle());
    }
    AnswerWait wait(dialog);
    dialog.show();
    ActivateWindow(dialog);
    const bool answered = wait.Run();
    dialog.hide();
    if (ownerWindow != nullptr && CWnd::FromHandle(owner) == ownerWindow) {
        ownerWindow->EnableWindow(!ownerWasDisabled);
    }
    focus.Restore();
    return answered;
}

}  // namespace platform
