#include "platform/data_exchange.h"

#include <string>

#include "platform/message_box.h"
#include "platform/wnd.h"

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

CWnd* CDataExchange::PrepareControl(int id) {
    m_pLastControl = m_pDlgWnd->GetDlgItem(id);
    if (m_pLastControl == nullptr) {
        Fail();
    }
    return m_pLastControl;
}

void DDX_Text(CDataExchange* pDX, int id, std::string& value) {
    if (pDX->HasFailed()) {
        return;
    }
    if (CWnd* control = pDX->PrepareControl(id)) {
        if (pDX->m_bSaveAndValidate) {
            control->GetWindowText(value);
        } else {
            control->SetWindowText(value.c_str());
        }
    }
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    if (pDX->HasFailed()) {
        return;
    }
    if (CWnd* control = pDX->PrepareControl(id)) {
        if (pDX->m_bSaveAndValidate) {
            value = int(control->SendMessage(BM_GETCHECK));
        } else {
            control->SendMessage(BM_SETCHECK, WPARAM(value != 0 ? BST_CHECKED : BST_UNCHECKED));
        }
    }
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    if (pDX->HasFailed() || control.GetSafeHwnd() != nullptr) {
        return;
    }
    if (CWnd* existing = pDX->PrepareControl(id)) {
        control.Attach(existing->GetSafeHwnd());
    }
}

void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int maxChars) {
    CWnd* control = pDX->LastControl();
    if (pDX->HasFailed() || control == nullptr) {
        return;
    }
    if (!pDX->m_bSaveAndValidate) {
        control->SendMessage(EM_LIMITTEXT, WPARAM(maxChars));
        return;
    }
    if (value.size() <= size_t(maxChars)) {
        return;
    }
    const std::string message =
        "Please enter no more than " + std::to_string(maxChars) + " characters.";
    AfxMessageBox(message.c_str(), MB_ICONEXCLAMATION);
    control->SetFocus();
    control->SendMessage(EM_SETSEL, 0, -1);
    pDX->Fail();
}
