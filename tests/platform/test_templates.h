// Dialog templates of the platform tests, made for them: a small dialog with one control of
// each kind the layer builds.
#pragma once

#include <iterator>

#include "res/dialog_template.h"

namespace test_templates {

inline constexpr int kEdit = 100;
inline constexpr int kNotes = 101;       // multi-line rich edit that takes Enter
inline constexpr int kFlag = 102;        // checkbox
inline constexpr int kSecondFlag = 103;  // checkbox
inline constexpr int kCombo = 104;
inline constexpr int kList = 105;
inline constexpr int kLine = 106;     // single-line rich edit
inline constexpr int kApply = 110;    // the default push button
inline constexpr int kOther = 111;    // a push button
inline constexpr int kPicture = 112;  // a push button that shows a bitmap

inline constexpr uint32_t kTab = res::WS_VISIBLE | res::WS_TABSTOP;

inline constexpr res::ControlTemplate kSampleControls[] = {
    {kEdit, res::ControlKind::Edit, "", 7, 7, 100, 12, kTab | res::WS_BORDER},
    {kNotes, res::ControlKind::RichEdit, "", 7, 22, 100, 40,
     kTab | res::WS_BORDER | res::ES_MULTILINE | res::ES_WANTRETURN | res::WS_VSCROLL},
    {kFlag, res::ControlKind::CheckBox, "&Flag", 7, 66, 50, 10, kTab | res::BS_AUTOCHECKBOX},
    {kSecondFlag, res::ControlKind::CheckBox, "&Second", 60, 66, 50, 10,
     kTab | res::BS_AUTOCHECKBOX},
    {kCombo, res::ControlKind::ComboBox, "", 7, 80, 60, 60,
     kTab | res::CBS_DROPDOWN | res::CBS_SORT | res::WS_VSCROLL},
    {kList, res::ControlKind::ListView, "", 120, 7, 100, 80,
     kTab | res::WS_BORDER | res::LVS_REPORT | res::LVS_OWNERDATA | res::LVS_SINGLESEL |
         res::LVS_SHOWSELALWAYS},
    {kLine, res::ControlKind::RichEdit, "", 7, 96, 100, 12, kTab | res::WS_BORDER},
    {-1, res::ControlKind::Static, "Label", 120, 96, 40, 8, res::WS_VISIBLE},
    {kApply, res::ControlKind::PushButton, "&Apply", 230, 7, 50, 14, kTab | res::BS_DEFPUSHBUTTON},
    {kOther, res::ControlKind::PushButton, "&Other", 230, 24, 50, 14, kTab},
    {kPicture, res::ControlKind::PushButton, "&Up", 230, 41, 25, 25,
     kTab | res::BS_BITMAP | res::BS_CENTER},
};

inline constexpr res::ComboItem kSampleComboItems[] = {
    {kCombo, "beta"},
    {kCombo, "alpha"},
    {kCombo, "gamma"},
};

inline constexpr uint32_t kDialogStyle =
    res::WS_POPUP | res::WS_CAPTION | res::WS_SYSMENU | res::DS_MODALFRAME | res::DS_SETFONT;

constexpr res::DialogTemplate SampleDialog(uint32_t style) {
    return {.id = 9001,
            .caption = "Sample",
            .cx = 300,
            .cy = 120,
            .fontFace = "MS Sans Serif",
            .fontPoints = 8,
            .style = style,
            .exStyle = 0,
            .controls = kSampleControls,
            .controlCount = std::size(kSampleControls),
            .comboItems = kSampleComboItems,
            .comboItemCount = std::size(kSampleComboItems)};
}

// Shown as soon as it is created.
inline constexpr res::DialogTemplate kSample = SampleDialog(kDialogStyle | res::WS_VISIBLE);
// Not shown until asked to.
inline constexpr res::DialogTemplate kHiddenSample = SampleDialog(kDialogStyle);

// A dialog without controls, of the given size in dialog units.
constexpr res::DialogTemplate EmptyDialog(int id, const char* caption, short cx, short cy) {
    return {.id = id,
            .caption = caption,
            .cx = cx,
            .cy = cy,
            .fontFace = "MS Sans Serif",
            .fontPoints = 8,
            .style = kDialogStyle,
            .exStyle = 0,
            .controls = nullptr,
            .controlCount = 0,
            .comboItems = nullptr,
            .comboItemCount = 0};
}

}  // namespace test_templates
