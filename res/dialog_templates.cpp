#include "res/dialog_templates.h"

#include <iterator>

#include "res/resource.h"

namespace res {
namespace {

// Every control is shown when its window is; the static text is the only one the tab key
// passes by.
constexpr uint32_t kShown = WS_VISIBLE;
constexpr uint32_t kTabStop = WS_VISIBLE | WS_TABSTOP;

constexpr uint32_t kButton = kTabStop | BS_PUSHBUTTON;
constexpr uint32_t kDefaultButton = kTabStop | BS_DEFPUSHBUTTON;
constexpr uint32_t kBitmapButton = kTabStop | BS_PUSHBUTTON | BS_BITMAP | BS_CENTER;
constexpr uint32_t kCheckBox = kTabStop | BS_AUTOCHECKBOX;
constexpr uint32_t kEdit = kTabStop | WS_BORDER | ES_LEFT;
constexpr uint32_t kCentredEdit = kTabStop | WS_BORDER | ES_CENTER;

// Virtual report lists: the owner supplies every cell; one row at a time is selected.
constexpr uint32_t kOwnerDataList = kTabStop | WS_BORDER | LVS_REPORT | LVS_OWNERDATA |
                                    LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOLABELWRAP |
                                    LVS_NOSORTHEADER;

constexpr uint32_t kDialogStyle =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK | DS_CENTER;

constexpr const char* kDialogFont = "MS Sans Serif";
constexpr int kDialogFontPoints = 8;

using Kind = ControlKind;

constexpr ControlTemplate kEditorControls[] = {
    {IDC_DICT_RUSSIAN, Kind::RichEdit, "", 7, 7, 476, 30, kEdit | ES_AUTOHSCROLL},
    {IDC_RUSSIAN, Kind::RichEdit, "", 7, 218, 476, 155,
     kEdit | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL},
    {IDC_ENGLISH, Kind::RichEdit, "", 7, 39, 476, 155,
     kEdit | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_VSCROLL},
    {IDC_FIRST, Kind::PushButton, "|<-", 7, 199, 25, 14, kButton},
    {IDC_PAGE_BACK, Kind::PushButton, "<<", 33, 199, 25, 14, kButton},
    {IDC_BACK, Kind::PushButton, "<", 59, 199, 25, 14, kButton},
    {IDC_FORWARD, Kind::PushButton, ">", 85, 199, 25, 14, kButton},
    {IDC_PAGE_FORWARD, Kind::PushButton, ">>", 111, 199, 25, 14, kButton},
    {IDC_LAST, Kind::PushButton, "->|", 137, 199, 25, 14, kButton},
    {IDC_GOTO_NUMBER, Kind::Edit, "", 166, 200, 40, 12, kCentredEdit},
    {IDC_GO, Kind::PushButton, "&Go!", 208, 199, 25, 14, kButton},
    {IDC_SEARCH, Kind::PushButton, "&Search", 324, 199, 50, 14, kButton},
    {IDC_TWINS, Kind::PushButton, "&Twins", 378, 199, 50, 14, kButton},
    {IDC_COMPACT, Kind::PushButton, "&Compact", 433, 199, 50, 14, kButton},
    {IDC_BLOCK, Kind::Edit, "", 7, 382, 40, 12, kCentredEdit | ES_READONLY},
    {IDC_POSITION, Kind::Edit, "", 50, 382, 80, 12, kCentredEdit | ES_READONLY},
    {IDC_STATIC, Kind::Static, "Comment", 133, 383, 35, 8, kShown},
    // Scrolls sideways: the comment holds more characters than the box shows.
    {IDC_COMMENT, Kind::Edit, "", 171, 382, 422, 12, kEdit | ES_AUTOHSCROLL},
    {IDC_DICT_SEARCH, Kind::Edit, "", 489, 299, 104, 12, kCentredEdit | ES_AUTOHSCROLL},
    {IDC_DICTIONARY, Kind::ListView, "List1", 489, 7, 104, 288, kOwnerDataList},
    // The height includes the drop-down list.
    {IDC_TABLE_SET, Kind::ComboBox, "", 489, 317, 104, 309,
     kTabStop | CBS_DROPDOWN | CBS_SORT | WS_VSCROLL},
    {IDC_TRANSLATED, Kind::CheckBox, "Переведен", 489, 334, 50, 8, kCheckBox},
    {IDC_CHECKED, Kind::CheckBox, "Проверен", 489, 349, 50, 8, kCheckBox},
    {IDC_BOOKMARK, Kind::CheckBox, "&Bookmark", 489, 365, 50, 8, kCheckBox},
    {IDC_UPDATE, Kind::PushButton, "&Update", 543, 334, 50, 14, kDefaultButton},
    {IDC_ALL, Kind::PushButton, "*  &ALL  *", 543, 349, 50, 14, kButton},
};

// Already in sorted order, so the index of an item is the index of its table set.
constexpr ComboItem kEditorComboItems[] = {
    {IDC_TABLE_SET, "M_English_10"},
    {IDC_TABLE_SET, "U_English_10"},
    {IDC_TABLE_SET, "V_English_10"},
};

constexpr DialogTemplate kEditorDialog = {
    IDD_EDITOR_DIALOG,
    "NorvexDB Editor",
    600,
    400,
    kDialogFont,
    kDialogFontPoints,
    kDialogStyle,
    WS_EX_APPWINDOW,
    kEditorControls,
    std::size(kEditorControls),
    kEditorComboItems,
    std::size(kEditorComboItems),
};

constexpr uint32_t kTwinsList = kOwnerDataList | LVS_AUTOARRANGE;

constexpr ControlTemplate kTwinsControls[] = {
    {IDC_TWINS_LEFT, Kind::ListView, "", 7, 7, 260, 370, kTwinsList},
    {IDC_TWINS_RIGHT, Kind::ListView, "", 274, 7, 260, 370, kTwinsList},
    {IDC_TWINS_LEFT_EDIT, Kind::Edit, "", 7, 381, 232, 12, kEdit | ES_AUTOHSCROLL},
    {IDC_TWINS_LEFT_PREV, Kind::PushButton, "<", 242, 381, 12, 12, kButton},
    {IDC_TWINS_LEFT_NEXT, Kind::PushButton, ">", 255, 381, 12, 12, kButton},
    {IDC_TWINS_RIGHT_EDIT, Kind::Edit, "", 274, 381, 232, 12, kEdit | ES_AUTOHSCROLL},
    {IDC_TWINS_RIGHT_PREV, Kind::PushButton, "<", 509, 381, 12, 12, kButton},
    {IDC_TWINS_RIGHT_NEXT, Kind::PushButton, ">", 522, 381, 12, 12, kButton},
    {IDC_TWINS_SYNC, Kind::PushButton, "&Sync", 543, 7, 50, 50, kDefaultButton},
    {IDC_TWINS_UP, Kind::PushButton, "&Up", 543, 186, 25, 25, kBitmapButton},
    {IDC_TWINS_DOWN, Kind::PushButton, "&Dn", 568, 186, 25, 25, kBitmapButton},
    {IDC_TWINS_FIRST, Kind::PushButton, "|<-", 542, 331, 25, 14, kButton},
    {IDC_TWINS_PAGE_BACK, Kind::PushButton, "<<", 568, 331, 25, 14, kButton},
    {IDC_TWINS_BACK, Kind::PushButton, "<", 542, 346, 25, 14, kButton},
    {IDC_TWINS_FORWARD, Kind::PushButton, ">", 568, 346, 25, 14, kButton},
    {IDC_TWINS_PAGE_FORWARD, Kind::PushButton, ">>", 542, 361, 25, 14, kButton},
    {IDC_TWINS_LAST, Kind::PushButton, "->|", 568, 361, 25, 14, kButton},
    {IDC_TWINS_GOTO_NUMBER, Kind::Edit, "", 536, 381, 34, 12, kCentredEdit | ES_AUTOHSCROLL},
    {IDC_TWINS_GO, Kind::PushButton, "&Go!", 572, 380, 21, 14, kButton},
};

constexpr DialogTemplate kTwinsDialog = {
    IDD_TWINS_DIALOG,
    "Twins",
    600,
    400,
    kDialogFont,
    kDialogFontPoints,
    kDialogStyle,
    0,
    kTwinsControls,
    std::size(kTwinsControls),
    nullptr,
    0,
};

// The statics wrap their lines; the folder's name and its state are set when the dialog opens.
constexpr ControlTemplate kFirstStartControls[] = {
    {IDC_STATIC, Kind::Static,
     "Папка базы данных — это папка, в которой лежит папка DB: таблицы переводов (.dbf), их "
     "тексты (.dbv) и технический словарь. При запуске из меню редактор открывает папку",
     7, 7, 266, 26, kShown},
    {IDC_FIRST_START_FOLDER, Kind::Static, "", 7, 36, 266, 18, kShown},
    {IDC_FIRST_START_STATE, Kind::Static, "", 7, 57, 266, 10, kShown},
    {IDC_STATIC, Kind::Static,
     "Запишите в нее демонстрационную базу данных, чтобы познакомиться с редактором, или "
     "выберите другую папку базы данных — ту, в которой уже лежит папка DB с вашей базой.",
     7, 71, 266, 26, kShown},
    {IDC_DEMO_PROGRESS, Kind::Progress, "", 7, 101, 266, 10, 0},
    {IDC_WRITE_DEMO, Kind::PushButton, "&Записать демонстрационную базу", 7, 117, 126, 14,
     kDefaultButton},
    {IDC_CHOOSE_FOLDER, Kind::PushButton, "&Выбрать другую папку...", 137, 117, 92, 14, kButton},
    {IDC_FIRST_START_QUIT, Kind::PushButton, "В&ыйти", 233, 117, 40, 14, kButton},
};

constexpr DialogTemplate kFirstStartDialog = {
    IDD_FIRST_START,
    "NorvexDB Editor — папка базы данных",
    280,
    138,
    kDialogFont,
    kDialogFontPoints,
    kDialogStyle,
    WS_EX_APPWINDOW,
    kFirstStartControls,
    std::size(kFirstStartControls),
    nullptr,
    0,
};

constexpr const DialogTemplate* kDialogs[] = {&kEditorDialog, &kTwinsDialog, &kFirstStartDialog};

}  // namespace

const DialogTemplate* FindDialogTemplate(int id) {
    for (const DialogTemplate* dialog : kDialogs) {
        if (dialog->id == id) {
            return dialog;
        }
    }
    return nullptr;
}

}  // namespace res
