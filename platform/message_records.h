// The records that travel with messages: the queued key message seen by PreTranslateMessage,
// the notification headers and bodies of WM_NOTIFY, and the list view's item, column and
// hit-test records. All are plain standard-layout structs; a notification body begins with
// its NMHDR, so a handler may cast the NMHDR* it receives to the body its code announces.
//
// Fields the layer does not fill are zero.
#pragma once

#include "platform/types.h"

struct MSG {
    HWND hwnd;  // the window the key went to (the focused control)
    UINT message;
    WPARAM wParam;  // the virtual key for key messages
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;  // the control id
    UINT code;        // NM_CLICK, LVN_GETDISPINFO, ...
};

// NM_CLICK, NM_DBLCLK, NM_RCLICK of a list view.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem;  // the row under the mouse, -1 for none
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;  // where the button went up, in the list's client coordinates
    LPARAM lParam;
    UINT uKeyFlags;
};

// A list view item. In LVN_GETDISPINFO the list supplies pszText, a CP1251 buffer of
// cchTextMax bytes (the answer must end with a zero byte inside it), and the mask says what
// it asks for.
struct LVITEM {
    UINT mask;  // LVIF_*
    int iItem;
    int iSubItem;
    UINT state;      // LVIS_*; the state image index lives in bits 12-15
    UINT stateMask;  // which bits of state are meant
    char* pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
};

struct NMLVDISPINFO {
    NMHDR hdr;
    LVITEM item;
};

struct NMLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};

struct LVFINDINFO {
    UINT flags;       // LVFI_*
    const char* psz;  // CP1251, zero-terminated
    LPARAM lParam;
    POINT pt;
    UINT vkDirection;
};

// LVN_ODFINDITEM: find a row for lvfi, from row iStart on.
struct NMLVFINDITEM {
    NMHDR hdr;
    int iStart;
    LVFINDINFO lvfi;
};

struct LVHITTESTINFO {
    POINT pt;    // in: the point, in the list's client coordinates
    UINT flags;  // out: LVHT_*
    int iItem;   // out: the row, -1 for none
    int iSubItem;
};

struct LVCOLUMN {
    UINT mask;            // LVCF_*
    int fmt;              // LVCFMT_*
    int cx;               // width in pixels
    const char* pszText;  // CP1251
    int cchTextMax;
    int iSubItem;
};
