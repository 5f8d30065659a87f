// The desktop shell's services that the tray icon and hiding into the tray stand on: the
// notification area, the windows of the taskbar, the application bar, system parameters and
// the caption zoom animation.
//
// On this desktop the notification area is the toolkit's tray icon (StatusNotifierItem over
// D-Bus, or the XEmbed system tray on X11). The taskbar's windows are windows of the layer:
// FindWindow and EnumChildWindows see only windows created through CWnd::CreateEx, so there is
// no "Shell_TrayWnd" unless a window of that class has been created (the test seams do). The
// application bar answers from the tray icon's geometry where the desktop reports it; the
// work area is the primary screen's available geometry; window animation follows the
// toolkit's UI-effects setting.
//
// Broadcasts to every top-level window of the layer (posted):
//   - the registered message "TaskbarCreated" when a tray host appears (a StatusNotifierWatcher
//     registers on the session bus, or a new owner of the X11 system tray selection is
//     announced on the root window);
//   - WM_SETTINGCHANGE with SPI_SETWORKAREA when the screen's available area changes;
//   - WM_ENDSESSION with TRUE on SIGTERM, SIGINT and the end of the desktop session.
//
// Each service goes through a replaceable object (see test_seams.h), so tests can script the
// notification area, the taskbar, the application bar, the work area and the animation
// setting.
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
// shows it again (a re-register with the tray host). The icon's clicks are posted to hWnd:
// left click WM_LBUTTONUP, right click WM_RBUTTONUP, double click WM_LBUTTONDBLCLK, middle
// click WM_MBUTTONUP. The icon has no menu of its own.
BOOL Shell_NotifyIcon(DWORD message, NOTIFYICONDATA* data);

// The system's version: the major number in the low byte (this layer reports 6).
DWORD GetVersion();

// Windows by class.
using WNDENUMPROC = BOOL (*)(HWND child, LPARAM lParam);
// The first top-level window of the layer of this class (and title, when given), or null.
HWND FindWindow(const char* className, const char* windowName);
// Calls proc for every descendant of parent, depth first in creation order, until it returns
// FALSE. FALSE when parent is not a window.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
// Copies the window's class name (CP1251) into buffer; the number of characters, 0 on failure.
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
// says nothing of a taskbar.
UINT_PTR SHAppBarMessage(DWORD message, APPBARDATA* data);

// System parameters.
inline constexpr UINT SPI_GETWORKAREA = 0x0030;
inline constexpr UINT SPI_SETWORKAREA = 0x002F;
inline constexpr UINT SPI_GETANIMATION = 0x0048;
struct ANIMATIONINFO {
    UINT cbSize;  // 8
    int iMinAnimate;
};
// SPI_GETWORKAREA fills the RECT that pv points at; SPI_GETANIMATION the ANIMATIONINFO.
// FALSE for any other action.
BOOL SystemParametersInfo(UINT action, UINT param, void* pv, UINT winIni);

// Draws the caption zoom (IDANI_CAPTION): an outline rectangle moving from one screen
// rectangle to the other over a fraction of a second, on behalf of hwnd; returns when done.
inline constexpr int IDANI_CAPTION = 3;
BOOL DrawAnimatedRects(HWND hwnd, int animation, const RECT* from, const RECT* to);

// A window class registered with default attributes, for CWnd::CreateEx.
const char* AfxRegisterWndClass(UINT classStyle);
