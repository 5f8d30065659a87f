// The program's resource ids: dialog templates, their controls, the icon, the bitmaps, and
// the few other ids the windows exchange with the desktop.
//
// The main window and the Twins window reuse the values 1002 to 1011 for different controls;
// each role has its own name, and the Twins window's names begin with IDC_TWINS_.
#pragma once

namespace res {

// Dialog templates.
inline constexpr int IDD_EDITOR_DIALOG = 101;  // the main window
inline constexpr int IDD_TWINS_DIALOG = 103;   // the Twins window
inline constexpr int IDD_FIRST_START = 104;    // a start from the launcher that finds no database

// Images.
inline constexpr int IDI_PROGRAM = 128;     // the program icon (window, taskbar and tray)
inline constexpr int IDB_ARROW_DOWN = 132;  // image of the Twins window's "&Dn" button
inline constexpr int IDB_ARROW_UP = 133;    // image of the Twins window's "&Up" button
inline constexpr int IDB_ROW_MARKS = 134;   // the Twins lists' row marks: unmarked, marked

// The notification-area icon's own id, which comes back in its callback messages. It names
// no image: the icon shown there is IDI_PROGRAM.
inline constexpr int ID_TRAY_ICON = 129;

// The "E&xit" item that the main window appends to its system menu.
inline constexpr int IDM_EXIT = 16;

// A static text that nothing addresses.
inline constexpr int IDC_STATIC = -1;

// Controls of the main window, in template order.
inline constexpr int IDC_DICT_RUSSIAN = 1028;  // translation of the clicked dictionary term
inline constexpr int IDC_RUSSIAN = 1001;       // Russian translation of the shown record
inline constexpr int IDC_ENGLISH = 1000;       // English source text of the shown record
inline constexpr int IDC_FIRST = 1002;         // "|<-"
inline constexpr int IDC_PAGE_BACK = 1003;     // "<<"
inline constexpr int IDC_BACK = 1004;          // "<"
inline constexpr int IDC_FORWARD = 1005;       // ">"
inline constexpr int IDC_PAGE_FORWARD = 1006;  // ">>"
inline constexpr int IDC_LAST = 1007;          // "->|"
inline constexpr int IDC_GOTO_NUMBER = 1008;   // record number to go to
inline constexpr int IDC_GO = 1009;            // "&Go!"
inline constexpr int IDC_SEARCH = 1020;        // "&Search"
inline constexpr int IDC_TWINS = 1031;         // "&Twins"
inline constexpr int IDC_COMPACT = 1030;       // "&Compact"
inline constexpr int IDC_BLOCK = 1042;         // block number of the shown record
inline constexpr int IDC_POSITION = 1010;      // "n / count"
inline constexpr int IDC_COMMENT = 1016;       // comment of the shown record
inline constexpr int IDC_DICT_SEARCH = 1026;   // dictionary search box
inline constexpr int IDC_DICTIONARY = 1029;    // dictionary list
inline constexpr int IDC_TABLE_SET = 1018;     // table-set selector
inline constexpr int IDC_TRANSLATED = 1014;    // "Переведен"
inline constexpr int IDC_CHECKED = 1015;       // "Проверен"
inline constexpr int IDC_BOOKMARK = 1017;      // "&Bookmark"
inline constexpr int IDC_UPDATE = 1021;        // "&Update", the default button
inline constexpr int IDC_ALL = 1024;           // "*  &ALL  *"

// Two more ids that the main window binds to its search handler; no control carries them.
inline constexpr int IDC_SEARCH_SPARE1 = 1022;
inline constexpr int IDC_SEARCH_SPARE2 = 1023;

// Controls of the Twins window, in template order.
inline constexpr int IDC_TWINS_LEFT = 1032;          // left panel: English source texts
inline constexpr int IDC_TWINS_RIGHT = 1033;         // right panel: Link records
inline constexpr int IDC_TWINS_LEFT_EDIT = 1035;     // edit under the left panel
inline constexpr int IDC_TWINS_LEFT_PREV = 1037;     // "<" under the left panel
inline constexpr int IDC_TWINS_LEFT_NEXT = 1036;     // ">" under the left panel
inline constexpr int IDC_TWINS_RIGHT_EDIT = 1038;    // edit under the right panel
inline constexpr int IDC_TWINS_RIGHT_PREV = 1040;    // "<" under the right panel
inline constexpr int IDC_TWINS_RIGHT_NEXT = 1039;    // ">" under the right panel
inline constexpr int IDC_TWINS_SYNC = 1034;          // "&Sync", the default button
inline constexpr int IDC_TWINS_UP = 1003;            // "&Up", shows IDB_ARROW_UP
inline constexpr int IDC_TWINS_DOWN = 1006;          // "&Dn", shows IDB_ARROW_DOWN
inline constexpr int IDC_TWINS_FIRST = 1002;         // "|<-"
inline constexpr int IDC_TWINS_PAGE_BACK = 1004;     // "<<"
inline constexpr int IDC_TWINS_BACK = 1005;          // "<"
inline constexpr int IDC_TWINS_FORWARD = 1007;       // ">"
inline constexpr int IDC_TWINS_PAGE_FORWARD = 1008;  // ">>"
inline constexpr int IDC_TWINS_LAST = 1009;          // "->|"
inline constexpr int IDC_TWINS_GOTO_NUMBER = 1010;   // record number to go to
inline constexpr int IDC_TWINS_GO = 1011;            // "&Go!"

// Controls of the first-start dialog, in template order.
inline constexpr int IDC_FIRST_START_FOLDER = 1050;  // the folder the dialog is about
inline constexpr int IDC_FIRST_START_STATE = 1051;   // what that folder lacks
inline constexpr int IDC_DEMO_PROGRESS = 1052;       // the demo database's writing, hidden before
inline constexpr int IDC_WRITE_DEMO = 1053;          // write the demo database there, the default
inline constexpr int IDC_CHOOSE_FOLDER = 1054;       // choose another folder
inline constexpr int IDC_FIRST_START_QUIT = 2;       // IDCANCEL: quitting cancels the start

}  // namespace res
