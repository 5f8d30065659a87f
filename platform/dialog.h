// CDialog: a window built from a dialog template, run modally (DoModal) or modelessly
// (Create).
//
// DoModal builds the window, disables its owner (the parent given, else the application's
// main window), calls OnInitDialog, shows and activates the window and runs an event loop of
// its own until EndDialog; the window may be hidden and shown again meanwhile, and other
// windows go on working (no window is modal to Qt). Then it enables the owner again, destroys
// the window (WM_DESTROY reaches OnDestroy), gives the keyboard focus back to the control that
// had it before, and returns EndDialog's result, or -1 when the window could not be built (an
// unknown template). The end of the session ends the loop as EndDialog(IDCANCEL) does (OnCancel
// is not called); after it DoModal returns IDCANCEL at once, building nothing.
//
// Keys: every key press in the dialog reaches PreTranslateMessage first (see CWnd). The base
// PreTranslateMessage is the dialog's keyboard: Escape is IDCANCEL; Enter presses the focused
// push button, else the default push button (IDOK when the dialog has none), except in a
// multi-line edit with ES_WANTRETURN; Alt+Space opens the system menu.
//
// Default processing: WM_CLOSE becomes the IDCANCEL command; the commands IDOK and IDCANCEL
// reach OnOK and OnCancel.
#pragma once

#include "platform/wnd.h"
#include "res/dialog_template.h"

class CDataExchange;

class CDialog : public CWnd {
public:
    // The template with this id among the program's resources.
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    // A template of the caller's, which must outlive the dialog.
    explicit CDialog(const res::DialogTemplate& dialogTemplate, CWnd* parent = nullptr);
    ~CDialog() override;

    virtual INT_PTR DoModal();
    // Builds the window modelessly and calls OnInitDialog; the window shows when the template
    // says WS_VISIBLE. FALSE when it could not be built or already exists.
    BOOL Create();
    // Ends the modal loop with this result; a modeless dialog is only hidden.
    void EndDialog(int result);

    // TRUE: from the controls into the members, checking limits; FALSE: from the members into
    // the controls. Returns FALSE when a check failed (its message has been shown and the
    // focus put on the control) or there is no window.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // Runs once the controls exist. The base fills the controls from the members
    // (UpdateData(FALSE)) and returns TRUE, which puts the focus on the first control that is
    // a tab stop.
    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();      // UpdateData(TRUE), then EndDialog(IDOK) if it succeeded
    virtual void OnCancel();  // EndDialog(IDCANCEL)
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    DECLARE_MESSAGE_MAP()

private:
    struct ModalLoop;

    BOOL BuildWindow();
    CWnd* ModalOwner() const;
    void FocusFirstTabStop();
    BOOL PressDefaultButton();

    const res::DialogTemplate* m_pTemplate;
    CWnd* m_pParentWnd;
    ModalLoop* m_pModalLoop = nullptr;
    bool m_bEnded = false;
    int m_nModalResult = -1;
};
