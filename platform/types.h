// The basic types of the windowing layer: integer types with their usual widths, BOOL, the
// message parameter types, colours, points, rectangles and the opaque handles.
//
// Handles are pointers to types that only the layer defines (or never defines, for HWND,
// which is the identity of a window and nothing more). Code above the layer compares and
// passes them; it never looks inside.
#pragma once

#include <cstdint>

using BOOL = int;
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = unsigned int;
using LONG = int32_t;
using UINT_PTR = uintptr_t;
using INT_PTR = intptr_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using COLORREF = DWORD;

constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
    return COLORREF(red) | (COLORREF(green) << 8) | (COLORREF(blue) << 16);
}
constexpr BYTE GetRValue(COLORREF color) {
    return BYTE(color & 0xFF);
}
constexpr BYTE GetGValue(COLORREF color) {
    return BYTE((color >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF color) {
    return BYTE((color >> 16) & 0xFF);
}

constexpr WORD LOWORD(uintptr_t value) {
    return WORD(value & 0xFFFF);
}
constexpr WORD HIWORD(uintptr_t value) {
    return WORD((value >> 16) & 0xFFFF);
}
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) {
    return WPARAM(low) | (WPARAM(high) << 16);
}

struct POINT {
    LONG x;
    LONG y;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

namespace platform {
struct WindowIdentity;  // never defined: an HWND only names a window
struct IconObject;
struct BitmapObject;
struct FontObject;
struct ImageListObject;
struct PaintTarget;
struct KernelObject;
struct MenuObject;
}  // namespace platform

using HWND = platform::WindowIdentity*;
using HICON = platform::IconObject*;
using HCURSOR = HICON;
using HBITMAP = platform::BitmapObject*;
using HFONT = platform::FontObject*;
using HIMAGELIST = platform::ImageListObject*;
using HDC = platform::PaintTarget*;
using HANDLE = platform::KernelObject*;
using HMENU = platform::MenuObject*;  // accepted by CWnd::CreateEx, never made
