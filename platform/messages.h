// Message numbers, notification codes, command ids, virtual keys and the messages that
// controls understand, with the values of their parameters. The numbers keep their usual
// values.
#pragma once

#include "platform/types.h"

// Window messages.
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_ENDSESSION = 0x0016;  // wParam TRUE: the session ends
inline constexpr UINT WM_SETTINGCHANGE = 0x001A;
inline constexpr UINT WM_ICONERASEBKGND = 0x0027;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_QUERYDRAGICON = 0x0037;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;

// Notification codes: WM_COMMAND carries them in the high word of wParam, WM_NOTIFY in
// NMHDR::code.
inline constexpr UINT BN_CLICKED = 0;
inline constexpr UINT CBN_CLOSEUP = 8;
inline constexpr UINT EN_CHANGE = 0x0300;
inline constexpr UINT NM_CLICK = UINT(-2);
inline constexpr UINT NM_DBLCLK = UINT(-3);
inline constexpr UINT NM_RCLICK = UINT(-5);
inline constexpr UINT LVN_GETDISPINFO = UINT(-150);
// NMLVFINDITEM: the row to select for the characters typed into an owner-data list; the
// owner answers with the row, or -1 for none (the default processing's answer).
inline constexpr UINT LVN_ODFINDITEM = UINT(-152);
inline constexpr UINT LVN_KEYDOWN = UINT(-155);

// System commands (WM_SYSCOMMAND's wParam).
inline constexpr UINT SC_CLOSE = 0xF060;
inline constexpr UINT SC_KEYMENU = 0xF100;

// Command ids of the standard buttons and message-box answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Virtual keys (letters and digits are their upper-case ASCII codes).
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
inline constexpr UINT VK_MENU = 0x12;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_INSERT = 0x2D;
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_F1 = 0x70;  // F2 to F12 follow

// Edit and rich edit controls.
inline constexpr UINT EM_SETSEL = 0x00B1;       // wParam start, lParam end (-1: to the end)
inline constexpr UINT EM_SCROLLCARET = 0x00B7;  // scrolls the caret into view
inline constexpr UINT EM_REPLACESEL = 0x00C2;   // wParam can undo, lParam const char* (CP1251)
inline constexpr UINT EM_LIMITTEXT = 0x00C5;    // wParam the limit in characters, 0 for none

// Buttons.
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr UINT BM_SETIMAGE = 0x00F7;  // wParam IMAGE_BITMAP, lParam HBITMAP
inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;
inline constexpr WPARAM IMAGE_BITMAP = 0;

// Combo boxes.
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr int CB_ERR = -1;

// Progress bars.
inline constexpr UINT PBM_SETPOS = 0x0402;      // wParam the position; returns the one before
inline constexpr UINT PBM_SETRANGE32 = 0x0406;  // wParam the lowest, lParam the highest
inline constexpr UINT PBM_GETPOS = 0x0408;

// List views.
inline constexpr UINT LVM_SETIMAGELIST = 0x1003;  // wParam LVSIL_*, lParam HIMAGELIST
inline constexpr UINT LVM_GETITEMCOUNT = 0x1004;
inline constexpr UINT LVM_HITTEST = 0x1012;        // lParam LVHITTESTINFO*
inline constexpr UINT LVM_ENSUREVISIBLE = 0x1013;  // wParam row, lParam partial allowed
inline constexpr UINT LVM_REDRAWITEMS = 0x1015;    // wParam first row, lParam last row
inline constexpr UINT LVM_INSERTCOLUMN = 0x101B;   // wParam index, lParam const LVCOLUMN*
inline constexpr UINT LVM_GETCOUNTPERPAGE = 0x1028;
inline constexpr UINT LVM_SETITEMSTATE = 0x102B;              // wParam row, lParam const LVITEM*
inline constexpr UINT LVM_GETITEMSTATE = 0x102C;              // wParam row, lParam state mask
inline constexpr UINT LVM_SETITEMCOUNT = 0x102F;              // wParam count, lParam LVSICF_* flags
inline constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = 0x1036;  // wParam mask (0: all), lParam
inline constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = 0x1037;
inline constexpr UINT LVM_GETSELECTIONMARK = 0x1042;
inline constexpr UINT LVM_SETSELECTIONMARK = 0x1043;  // lParam row

inline constexpr UINT LVIF_TEXT = 0x0001;
inline constexpr UINT LVIF_IMAGE = 0x0002;
inline constexpr UINT LVIF_STATE = 0x0008;

inline constexpr UINT LVIS_FOCUSED = 0x0001;
inline constexpr UINT LVIS_SELECTED = 0x0002;
inline constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT index) {
    return index << 12;
}

inline constexpr UINT LVHT_NOWHERE = 0x0001;
inline constexpr UINT LVHT_ONITEMICON = 0x0002;
inline constexpr UINT LVHT_ONITEMLABEL = 0x0004;
inline constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
inline constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;

inline constexpr UINT LVFI_STRING = 0x0002;   // LVFINDINFO flags: find psz,
inline constexpr UINT LVFI_PARTIAL = 0x0008;  // at the start of a row's text,
inline constexpr UINT LVFI_WRAP = 0x0020;     // going on from the first row after the last

inline constexpr DWORD LVS_EX_GRIDLINES = 0x0001;
inline constexpr DWORD LVS_EX_CHECKBOXES = 0x0004;
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;
inline constexpr DWORD LVS_EX_FLATSB = 0x0100;
inline constexpr DWORD LVS_EX_UNDERLINECOLD = 0x1000;

inline constexpr DWORD LVSICF_NOINVALIDATEALL = 0x0001;  // LVM_SETITEMCOUNT flags, accepted
inline constexpr DWORD LVSICF_NOSCROLL = 0x0002;

inline constexpr int LVSIL_STATE = 2;

inline constexpr int LVCFMT_LEFT = 0;
inline constexpr int LVCFMT_RIGHT = 1;
inline constexpr int LVCFMT_CENTER = 2;

inline constexpr UINT LVCF_FMT = 0x0001;
inline constexpr UINT LVCF_WIDTH = 0x0002;
inline constexpr UINT LVCF_TEXT = 0x0004;
inline constexpr UINT LVCF_SUBITEM = 0x0008;
