// The dialog template format: a dialog and its controls in dialog units, with the window
// style bits they carry. The windowing layer builds real windows from these; the numbers of
// the style bits keep their usual values so that templates read as they were laid out.
//
// Texts are UTF-8 (the layer converts them once when it builds the controls).
#pragma once

#include <cstddef>
#include <cstdint>

namespace res {

// Window styles.
inline constexpr uint32_t WS_POPUP = 0x80000000;
inline constexpr uint32_t WS_VISIBLE = 0x10000000;
inline constexpr uint32_t WS_DISABLED = 0x08000000;
inline constexpr uint32_t WS_CAPTION = 0x00C00000;
inline constexpr uint32_t WS_BORDER = 0x00800000;
inline constexpr uint32_t WS_VSCROLL = 0x00200000;
inline constexpr uint32_t WS_HSCROLL = 0x00100000;
inline constexpr uint32_t WS_SYSMENU = 0x00080000;
inline constexpr uint32_t WS_TABSTOP = 0x00010000;
inline constexpr uint32_t WS_EX_APPWINDOW = 0x00040000;

// Dialog styles.
inline constexpr uint32_t DS_SETFONT = 0x0040;
inline constexpr uint32_t DS_MODALFRAME = 0x0080;
inline constexpr uint32_t DS_3DLOOK = 0x0004;
inline constexpr uint32_t DS_CENTER = 0x0800;

// Button styles.
inline constexpr uint32_t BS_PUSHBUTTON = 0x0000;
inline constexpr uint32_t BS_DEFPUSHBUTTON = 0x0001;
inline constexpr uint32_t BS_AUTOCHECKBOX = 0x0003;
inline constexpr uint32_t BS_BITMAP = 0x0080;
inline constexpr uint32_t BS_CENTER = 0x0300;

// Edit styles (also used by rich edits).
inline constexpr uint32_t ES_LEFT = 0x0000;
inline constexpr uint32_t ES_CENTER = 0x0001;
inline constexpr uint32_t ES_MULTILINE = 0x0004;
inline constexpr uint32_t ES_AUTOVSCROLL = 0x0040;
inline constexpr uint32_t ES_AUTOHSCROLL = 0x0080;
inline constexpr uint32_t ES_READONLY = 0x0800;
inline constexpr uint32_t ES_WANTRETURN = 0x1000;

// Combo box styles.
inline constexpr uint32_t CBS_DROPDOWN = 0x0002;
inline constexpr uint32_t CBS_SORT = 0x0100;

// List view styles.
inline constexpr uint32_t LVS_REPORT = 0x0001;
inline constexpr uint32_t LVS_SINGLESEL = 0x0004;
inline constexpr uint32_t LVS_SHOWSELALWAYS = 0x0008;
inline constexpr uint32_t LVS_AUTOARRANGE = 0x0100;
inline constexpr uint32_t LVS_OWNERDATA = 0x1000;
inline constexpr uint32_t LVS_NOLABELWRAP = 0x0080;
inline constexpr uint32_t LVS_NOSORTHEADER = 0x8000;

enum class ControlKind {
    PushButton,  // BS_DEFPUSHBUTTON and BS_BITMAP in the style refine it
    CheckBox,    // automatic checkbox
    Edit,
    RichEdit,
    Static,
    ListView,
    ComboBox,
    Progress,  // a progress bar, from 0 to 100 until told otherwise
};

struct ControlTemplate {
    int id;  // -1 for a static text that nothing addresses
    ControlKind kind;
    const char* text;
    short x, y, cx, cy;  // dialog units
    uint32_t style;
};

// An initial item of a combo box.
struct ComboItem {
    int controlId;
    const char* text;
};

struct DialogTemplate {
    int id;
    const char* caption;
    short cx, cy;  // dialog units
    const char* fontFace;
    int fontPoints;
    uint32_t style;
    uint32_t exStyle;
    const ControlTemplate* controls;  // in template order, which is also the tab order
    size_t controlCount;
    const ComboItem* comboItems;  // in order; may be null
    size_t comboItemCount;
};

}  // namespace res
