// CWnd: a window of the layer and the object the program talks to it through.
//
// A CWnd is attached to at most one window at a time (a dialog, or one of a dialog's
// controls). The object that created a window owns it: destroying the object destroys the
// window. An object attached to a window it did not create (a control bound by DDX_Control,
// or the object GetDlgItem hands out) only detaches. When a window goes away while an object
// is still attached, the object is detached; every operation on an object without a window
// does nothing and returns 0, FALSE or null. A window object with static storage may outlive
// the toolkit: destroyed after it has shut down, the object only lets go of its window.
//
// Messages: SendMessage runs the message at once through WindowProc: the class's message map,
// its base classes' maps, then DefWindowProc (see there). PostMessage queues it on the event
// loop; a message posted to a window that is gone by then is dropped.
//
// Texts are CP1251 everywhere.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/constants.h"
#include "platform/message_map.h"
#include "platform/message_records.h"
#include "platform/rect.h"
#include "platform/types.h"

class CFont;
class CMenu;

class CWnd {
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // The window's identity; null without a window.
    HWND GetSafeHwnd() const { return m_hWnd; }
    // The object attached to hWnd, or null when none is.
    static CWnd* FromHandle(HWND hWnd);
    // Creates a window of the class className (any name: AfxRegisterWndClass's, or one of the
    // caller's) that this object then owns. With WS_CHILD and a parent it is a child of parent
    // at x, y in parent's client coordinates; otherwise a top-level window at x, y on the
    // screen, owned by parent when one is given. CW_USEDEFAULT for the position or the size
    // leaves it to the desktop. The window shows only with WS_VISIBLE. exStyle and menu are
    // accepted and not used. FALSE when this object has a window already, className is null
    // or empty, or parent is not a window.
    BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x,
                  int y, int cx, int cy, HWND parent, HMENU menu);

    // Attaches this object (which must have no window) to hWnd, taking it over from any
    // object attached before. FALSE for a null handle or when this object has a window.
    BOOL Attach(HWND hWnd);
    HWND Detach();

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Sees every key press meant for this window or a control inside it before the control
    // does (see CDialog); TRUE swallows the key. The base sees nothing to do: FALSE.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Default processing of the message being handled now.
    LRESULT Default();

    // The control with this id; an object of the control's class (CButton, CEdit, ...) when
    // no object is bound to it, owned by this window and valid until the window is destroyed.
    // Null when there is no such control.
    CWnd* GetDlgItem(int id);
    // The owner of a top-level window: it stays below this window, and CenterWindow centres
    // over it. Null makes the window stand alone. Returns the previous owner.
    CWnd* SetParent(CWnd* newParent);
    CWnd* GetParent() const;

    // SW_*; returns whether the window was visible. A top-level window shown (SW_SHOW,
    // SW_SHOWNORMAL, SW_RESTORE) becomes the active window and takes the keyboard focus.
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;           // shown, and so are the windows it lies in
    BOOL EnableWindow(BOOL enable = TRUE);  // returns whether it was disabled
    BOOL IsWindowEnabled() const;
    BOOL IsIconic() const;
    CWnd* SetFocus();         // returns the window that had the focus, or null
    CWnd* SetActiveWindow();  // returns the window that was active, or null
    BOOL SetForegroundWindow();

    // Style bits: those the window was made with, WS_VISIBLE and WS_DISABLED as they are now.
    // ModifyStyle shows, hides, enables or disables the window at once when those two bits
    // change, without moving it; the other bits are only recorded. FALSE without a window.
    DWORD GetStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);

    void SetWindowText(const char* text);
    void GetWindowText(std::string& text) const;
    void SetFont(CFont* font, BOOL redraw = TRUE);
    // Sets the window's icon (both calls set the one icon that has all sizes); returns the
    // icon set before.
    HICON SetIcon(HICON icon, BOOL bigIcon);

    // Screen coordinates of the frame; client coordinates of the inside (left, top = 0).
    void GetWindowRect(RECT* rect) const;
    void GetClientRect(RECT* rect) const;
    // Centres the window over alternateOwner, else over its owner when that is visible, else
    // on the screen's work area.
    void CenterWindow(CWnd* alternateOwner = nullptr);
    // Repaints rect (null: all); RDW_UPDATENOW paints before returning. Regions are not
    // supported: the second argument is always null.
    BOOL RedrawWindow(const RECT* rect = nullptr, std::nullptr_t region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    // Stops painting this window until UnlockWindowUpdate; one window at a time. FALSE when
    // another window is locked.
    BOOL LockWindowUpdate();
    void UnlockWindowUpdate();

    // The window's system menu, made on first use with the standard items, for a window with
    // WS_SYSMENU (null otherwise); owned by the window. revert = TRUE goes back to the
    // standard items and returns null.
    CMenu* GetSystemMenu(BOOL revert);

    // A message box owned by this window (see message_box.h); caption null means the
    // application's name. Returns IDOK, IDYES or IDNO, or IDCANCEL when the session ended first.
    int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);

    // Sends WM_DESTROY, then destroys the window and every control in it.
    virtual BOOL DestroyWindow();

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Default processing: WM_SYSCOMMAND SC_CLOSE becomes WM_CLOSE, SC_KEYMENU opens the
    // system menu; WM_CLOSE destroys the window; WM_SETFONT sets the font; WM_NOTIFY gives -1
    // for LVN_ODFINDITEM (no row found) and 0 for the rest; a control's own messages (EM_*,
    // BM_*, CB_*, LVM_*) go to the control; anything else gives 0.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual const MessageMap* GetMessageMap() const;
    static const MessageMap* GetThisMessageMap();

    // What a handler calls to pass its message on to the default processing.
    void OnClose();
    void OnDestroy();
    void OnPaint();
    void OnSysCommand(UINT id, LPARAM lParam);
    void OnSettingChange(UINT flags, const char* section);
    void OnEndSession(BOOL ending);

    // Attaches a window this object has just created and now owns.
    void AttachCreated(HWND hWnd);

private:
    friend int AfxWinMain(int argc, char** argv);
    // Destroys every window still owned by an object, before the toolkit shuts down.
    static void DestroyOwnedWindows();

    static void OnWindowGone(HWND hWnd);

    HWND m_hWnd = nullptr;
    bool m_bOwnsWindow = false;
    MSG m_currentMessage{};
    HICON m_icons[2] = {nullptr, nullptr};  // small, big
    std::unique_ptr<CMenu> m_pSystemMenu;
    std::vector<std::unique_ptr<CWnd>> m_controlObjects;  // handed out by GetDlgItem
};
