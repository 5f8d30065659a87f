// Data exchange between a dialog's members and its controls. A dialog's DoDataExchange calls
// the DDX_ and DDV_ functions below for its controls in order; UpdateData runs it in one
// direction:
//   to the window   (UpdateData(FALSE)): members into controls; DDV_MaxChars sets the limit on
//                   the control, so a person cannot type past it;
//   from the window (UpdateData(TRUE)):  controls into members; DDV_MaxChars checks the
//                   member and, for a text over the limit, shows the message "Please enter no
//                   more than N characters.", puts the focus on the control and selects its
//                   text, and stops the exchange: the remaining calls do nothing and
//                   UpdateData returns FALSE.
// A control id that the dialog lacks also stops the exchange.
//
// Texts are CP1251 std::string. A multi-line control gives its lines ending with "\n"; a text
// given to it should use "\n" as well, since "\r\n" and "\r" come back as "\n".
#pragma once

#include <string>

#include "platform/types.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate);

    // The control of the current DDX_ call, remembered for the DDV_ call that follows; null
    // (and the exchange failed) when the dialog has no such control.
    CWnd* PrepareControl(int id);
    // The control of the last DDX_ call, or null.
    CWnd* LastControl() const { return m_pLastControl; }
    void Fail() { m_bFailed = true; }
    bool HasFailed() const { return m_bFailed; }

    BOOL m_bSaveAndValidate;  // TRUE: from the window into the members
    CWnd* m_pDlgWnd;

private:
    CWnd* m_pLastControl = nullptr;
    bool m_bFailed = false;
};

void DDX_Text(CDataExchange* pDX, int id, std::string& value);
void DDX_Check(CDataExchange* pDX, int id, int& value);
// Binds control to the dialog's control with this id, once: later calls leave it bound.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int maxChars);
