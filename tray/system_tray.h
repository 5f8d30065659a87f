// CSystemTray: the main window's icon in the notification area, and hiding a window into the
// tray and bringing it back.
//
// The object adds the icon (AddToTray), deletes it (RemoveFromTray, also at destruction) and
// adds it again when the desktop's tray restarts ("TaskbarCreated") or the work area changes,
// which it learns through an invisible window of its own. The icon's mouse messages go to the
// owner window as its callback message. The flags say what the object knows of the icon:
//   m_bIconHidden   the icon is not in the notification area
//   m_bIconDeleted  the icon has been deleted or was never added
//   m_bAddPending   the icon is to be added again at the next chance
// and each operation below says how it moves them. Failures are results only.
//
// HideToTray and RestoreFromTray need no object: a hidden window is a child of the class-wide
// invisible owner window, without WS_VISIBLE, and the move is drawn as the caption zoom from
// the window's rectangle to the tray's (and back) when the desktop animates windows.
#pragma once

#include <string>

#include "platform/shell.h"
#include "platform/wnd.h"

class CSystemTray : public CWnd {
public:
    CSystemTray();
    // RemoveFromTray, then the object's own window goes.
    ~CSystemTray() override;

    // Adds the icon: owner (may be null: then the object's own window) receives
    // callbackMessage with id in wParam and the mouse message in lParam's low word; the
    // tooltip is tip's first 63 characters. When the desktop accepts, m_bIconHidden,
    // m_bIconDeleted and m_bAddPending become false; when it refuses, all three true.
    BOOL AddToTray(CWnd* owner, UINT callbackMessage, const char* tip, HICON icon, UINT id);
    // Deletes the icon once: m_bAddPending false; when supported, not deleted yet and the
    // desktop accepts, m_bIconHidden and m_bIconDeleted true. Returns whether the icon is gone
    // (true when there was nothing to delete).
    BOOL RemoveFromTray();
    // Adds the icon again with the first add's flags when m_bAddPending is set and
    // m_bIconHidden is not; both then become whether the desktop refused.
    void RetryAdd();

    static void HideToTray(CWnd* window, BOOL forceAnimation);
    static void RestoreFromTray(CWnd* window, BOOL forceAnimation);
    // The tray's rectangle on screen: the taskbar's notification area without its clock, else
    // a box at the application bar's end, else the work area's lower right corner.
    static void FindTrayRect(RECT* rect);
    static BOOL IsWindowAnimationOn();
    // Makes the hidden owner window the window's parent, creating it first when needed.
    static BOOL DetachFromTaskbar(CWnd* window);
    // Walk of the taskbar's descendants: the notification area gives the rectangle, the clock
    // is cut off it and ends the walk.
    static BOOL TrayChildProc(HWND child, LPARAM rect);

    // Registered at start-up: the desktop's announcement that its tray has (re)started.
    static const UINT s_uTaskbarCreatedMsg;
    static CWnd s_wndHiddenOwner;

    NOTIFYICONDATA m_nid{};
    BOOL m_bSupported = FALSE;
    BOOL m_bIconHidden = TRUE;
    BOOL m_bIconDeleted = TRUE;
    BOOL m_bAddPending = FALSE;
    UINT m_uAddFlags = 0;

protected:
    LRESULT OnTaskbarCreated(WPARAM wParam, LPARAM lParam);
    void OnSettingChange(UINT flags, const char* section);

    DECLARE_MESSAGE_MAP()
};
