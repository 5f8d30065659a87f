#include "platform/dialog.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/data_exchange.h"
#include "platform/qt/dialog_builder.h"
#include "platform/qt/dialog_key_filter.h"
#include "platform/qt/focus_keeper.h"
#include "platform/qt/modal_runs.h"
#include "platform/qt/native_control.h"
#include "platform/qt/window_handle.h"
#include "platform/win_app.h"
#include "res/dialog_templates.h"

// The dialog's modal run; the end of the session ends it as cancelled.
struct CDialog::ModalLoop final : platform::ModalRun {
    explicit ModalLoop(CDialog& dialog) : dialog(dialog) {}
    void EndUnanswered() override { dialog.EndDialog(IDCANCEL); }

    CDialog& dialog;
    QEventLoop loop;
};

namespace {

bool WantsReturn(const QWidget* focus) {
    const DWORD style = focus != nullptr ? platform::RecordedStyle(*focus) : 0;
    return qobject_cast<const QPlainTextEdit*>(focus) != nullptr &&
           (style & res::ES_WANTRETURN) != 0;
}

QPushButton* DefaultButton(QWidget& dialog) {
    for (auto* button : dialog.findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        if (button->isDefault()) {
            return button;
        }
    }
    return nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_pTemplate(res::FindDialogTemplate(int(templateId))), m_pParentWnd(parent) {}

CDialog::CDialog(const res::DialogTemplate& dialogTemplate, CWnd* parent)
    : m_pTemplate(&dialogTemplate), m_pParentWnd(parent) {}

CDialog::~CDialog() {
    DestroyWindow();
}

BOOL CDialog::BuildWindow() {
    if (m_pTemplate == nullptr || GetSafeHwnd() != nullptr) {
        return FALSE;
    }
    platform::InstallDialogKeyFilter();
    AttachCreated(platform::HandleOf(platform::BuildDialogWindow(*m_pTemplate)));
    m_bEnded = false;
    m_nModalResult = -1;
    return TRUE;
}

CWnd* CDialog::ModalOwner() const {
    if (m_pParentWnd != nullptr && m_pParentWnd->GetSafeHwnd() != nullptr) {
        return m_pParentWnd;
    }
    const CWinApp* app = AfxGetApp();
    CWnd* mainWindow = app != nullptr ? app->m_pMainWnd : nullptr;
    return mainWindow != this && mainWindow != nullptr && mainWindow->GetSafeHwnd() != nullptr
               ? mainWindow
               : nullptr;
}

INT_PTR CDialog::DoModal() {
    if (platform::ModalRunsRefused()) {
        return IDCANCEL;
    }
    if (!BuildWindow()) {
        return -1;
    }
    const platform::FocusKeeper focus;
    CWnd* owner = ModalOwner();
    const HWND ownerHandle = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
    const bool disabledOwner = owner != nullptr && !owner->EnableWindow(FALSE);
    SetParent(owner);
    if (OnInitDialog()) {
        FocusFirstTabStop();
    }
    {
        ModalLoop modal(*this);
        m_pModalLoop = &modal;
        if (platform::ModalRunsRefused()) {
            EndDialog(IDCANCEL);  // the session ended while the window was being made
        }
        if (!m_bEnded) {
            ShowWindow(SW_SHOWNORMAL);
        }
        while (!m_bEnded) {
            modal.loop.exec();
        }
        m_pModalLoop = nullptr;
    }
    // The owner is enabled before this window goes, so that the keyboard can go back to it.
    if (disabledOwner && CWnd::FromHandle(ownerHandle) == owner) {
        owner->EnableWindow(TRUE);
    }
    ShowWindow(SW_HIDE);
    DestroyWindow();
    focus.Restore();
    return m_nModalResult;
}

BOOL CDialog::Create() {
    if (!BuildWindow()) {
        return FALSE;
    }
    SetParent(m_pParentWnd);
    if (OnInitDialog()) {
        FocusFirstTabStop();
    }
    if (m_pTemplate->style & res::WS_VISIBLE) {
        ShowWindow(SW_SHOW);
    }
    return TRUE;
}

void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    m_bEnded = true;
    if (m_pModalLoop != nullptr) {
        m_pModalLoop->loop.exit();
    } else {
        ShowWindow(SW_HIDE);
    }
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    if (GetSafeHwnd() == nullptr) {
        return FALSE;
    }
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return !exchange.HasFailed();
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
    if (UpdateData(TRUE)) {
        EndDialog(IDOK);
    }
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::FocusFirstTabStop() {
    QWidget* dialog = platform::WidgetOf(this);
    for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const bool tabStop = platform::RecordedStyle(*child) & res::WS_TABSTOP;
        if (tabStop && platform::NativeControl::Of(child) != nullptr && !child->isHidden() &&
            child->isEnabled()) {
            child->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

BOOL CDialog::PressDefaultButton() {
    QWidget* focused = platform::WidgetOf(this)->focusWidget();
    if (WantsReturn(focused)) {
        return FALSE;
    }
    if (auto* button = qobject_cast<QPushButton*>(focused)) {
        button->click();
        return TRUE;
    }
    if (QPushButton* button = DefaultButton(*platform::WidgetOf(this))) {
        button->click();
    } else {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
    }
    return TRUE;
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
        return TRUE;
    }
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        return PressDefaultButton();
    }
    if (msg->message == WM_SYSKEYDOWN && msg->wParam == VK_SPACE) {
        SendMessage(WM_SYSCOMMAND, SC_KEYMENU, LPARAM(VK_SPACE));
        return TRUE;
    }
    return FALSE;
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        return SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}
