// The desktop shell's services that the tray icon and hiding into the tray stand on: the
// notification area, the windows of the taskbar, the application bar, system parameters and
// the caption zoom animation.
//
// On this desktop the notification area is the toolkit's tray icon (StatusNotifierItem over
// D-Bus, or the XEmbed system tray on X11). The taskbar's windows are windows of the layer:
// FindWindow and EnumChildWindows see only windows created through CWnd::CreateEx, so there is
// no "Shell_TrayWnd" unless a window of that class has been created (the tests do). The
// application bar answers from the tray icon's geometry where the desktop reports it; the
// work area is the primary screen's available geometry; window animation follows the
// toolkit's general UI-effects setting (Qt::UI_General).
//
// Broadcasts reach every top-level window of the layer (a window without a parent widget,
// owned or not; not the controls and child windows inside one), while AfxWinMain runs:
//   - the registered message "TaskbarCreated", posted, when a tray host appears and takes
//     icons (a StatusNotifierHost registers with the StatusNotifierWatcher on the session bus,
//     or a new owner of the X11 system tray selection is announced on the root window);
//   - WM_SETTINGCHANGE with SPI_SETWORKAREA and a null section, posted, when the primary
//     screen's available area changes;
//   - WM_ENDSESSION with TRUE, sent before the next event is handled, on the first SIGTERM or
//     SIGINT or at the end of the desktop session; once only. Every modal loop (DoModal, a
//     message box) has been told to end unanswered by then, and returns once the windows
//     have handled the message; no box is shown and no dialog runs after it (they return
//     IDCANCEL at once). A signal while it is being handled is swallowed, and one after that
//     ends the process the system's way.
//
// Each service goes through a replaceable object (NotificationAreaService,
// DesktopShellService; see test_seams.h), so tests can script the notification area, the
// application bar, the work area, the animation setting, and see the animations drawn.
#pragma once

#include "platform/types.h"

// Shell_NotifyIcon messages and NOTIFYICONDATA flags.
inline constexpr DWORD NIM_ADD = 0x0;
inline constexpr DWORD NIM_MODIFY = 0x1;
inline constexpr DWORD NIM_DELETE = 0x2;
inline constexpr UINT NIF_MESSAGE = 0x1;
inline constexpr UINT NIF_ICON = 0x2;
inline constexpr UINT NIF_TIP = 0x4;

// The notification icon record in its first form (88 bytes on the original 32-bit layout;
// cbSize keeps that number).
inline constexpr DWORD NOTIFYICONDATA_V1_SIZE = 88;
struct NOTIFYICONDATA {
    DWORD cbSize;
    HWND hWnd;              // the window that receives uCallbackMessage
    UINT uID;               // the icon's id, passed back in wParam
    UINT uFlags;            // NIF_*: which of the fields below count
    UINT uCallbackMessage;  // posted with wParam uID and lParam's low word the mouse message
    HICON hIcon;
    char szTip[64];  // CP1251, zero-terminated
};

// Adds (NIM_ADD) or deletes (NIM_DELETE) the icon (hWnd, uID); TRUE when the desktop accepts.
// An add is accepted exactly when the desktop has a tray; adding an icon that is there already
// makes it anew with the tray host of the moment (which is how an icon comes back after the
// tray restarts). A delete is accepted when the icon is there. The icon shows hIcon and the
// first 63 characters of szTip; its clicks are posted to hWnd as uCallbackMessage with uID in
// wParam and in lParam: left click WM_LBUTTONUP, right click WM_RBUTTONUP, double click
// WM_LBUTTONDBLCLK, middle click WM_MBUTTONUP. The icon has no menu of its own. NIM_MODIFY
// is refused. FALSE for a null record.
BOOL Shell_NotifyIcon(DWORD message, NOTIFYICONDATA* data);

// The system's version: the major number in the low byte (this layer reports 6).
DWORD GetVersion();

// Windows by class.
using WNDENUMPROC = BOOL (*)(HWND child, LPARAM lParam);
// The earliest made top-level window of this class (and title, when given), or null. Names
// are compared exactly.
HWND FindWindow(const char* className, const char* windowName);
// Calls proc for every descendant of parent that CWnd::CreateEx made, depth first in creation
// order, until it returns FALSE. FALSE when parent is not a window, else TRUE.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
// Copies the window's class name (CP1251) into buffer, cut to maxCount - 1 characters and
// zero-terminated; the number of characters copied, 0 when hWnd is not a window or has no
// class name (only windows made by CWnd::CreateEx have one).
int GetClassName(HWND window, char* buffer, int maxCount);
// The window's rectangle in screen coordinates; FALSE when hWnd is not a window.
BOOL GetWindowRect(HWND window, RECT* rect);

// The application bar.
inline constexpr DWORD ABM_GETTASKBARPOS = 0x5;
inline constexpr UINT ABE_LEFT = 0;
inline constexpr UINT ABE_TOP = 1;
inline constexpr UINT ABE_RIGHT = 2;
inline constexpr UINT ABE_BOTTOM = 3;
struct APPBARDATA {
    DWORD cbSize;
    HWND hWnd;
    UINT uCallbackMessage;
    UINT uEdge;  // ABE_*
    RECT rc;     // the taskbar's rectangle
    LPARAM lParam;
};
inline constexpr DWORD APPBARDATA_SIZE = 36;
// ABM_GETTASKBARPOS: fills uEdge and rc and returns non-zero, or returns 0 when the desktop
// says nothing of a taskbar. The desktop's answer comes from where it shows the tray icon,
// when it says (an X11 tray does; a StatusNotifierItem host usually does not): uEdge is the
// screen edge nearest to the icon, and rc a strip along that edge from the screen's start to
// 16 pixels past the icon's far end, across from the edge to the icon's inner side. Any other
// message, or a null record, gives 0.
UINT_PTR SHAppBarMessage(DWORD message, APPBARDATA* data);

// System parameters.
inline constexpr UINT SPI_GETWORKAREA = 0x0030;
inline constexpr UINT SPI_SETWORKAREA = 0x002F;
inline constexpr UINT SPI_GETANIMATION = 0x0048;
struct ANIMATIONINFO {
    UINT cbSize;  // 8
    int iMinAnimate;
};
// SPI_GETWORKAREA fills the RECT that pv points at; SPI_GETANIMATION the ANIMATIONINFO, whose
// cbSize must be 8 (iMinAnimate non-zero: windows are animated). FALSE for a null pv, a wrong
// size or any other action.
BOOL SystemParametersInfo(UINT action, UINT param, void* pv, UINT winIni);

// Draws the caption zoom (IDANI_CAPTION): an outline rectangle moving from one screen
// rectangle to the other in about 200 ms, on behalf of hwnd; returns when done. Meanwhile the
// event loop runs without user input. FALSE for another animation or a null rectangle.
inline constexpr int IDANI_CAPTION = 3;
BOOL DrawAnimatedRects(HWND hwnd, int animation, const RECT* from, const RECT* to);

// The name of a window class with default attributes and this class style, for
// CWnd::CreateEx; the same name for the same style, valid for the life of the process.
const char* AfxRegisterWndClass(UINT classStyle);
