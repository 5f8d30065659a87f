// The Twins window itself: building the two panels, the row marks, clicks and keys in the
// lists, "&Sync", "&Up" and "&Dn", the controls that are not built yet, and closing.
#include "twins/twins_dlg.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "dbf/dbf_table.h"
#include "editor/editor_dlg.h"
#include "platform/beep.h"
#include "platform/bitmap.h"
#include "platform/data_exchange.h"
#include "platform/message_box.h"
#include "res/resource.h"

namespace {

constexpr const char* kNotImplemented = "Haven't yet implemented !";
constexpr const char* kLastChance = "Last chance!";
constexpr const char* kSyncQuestion =
    "Sure?\n\nIf you answer 'YES', right panel will be synchronized with left panel.\n\n"
    "Record [%d] on right panel will be set as record [%d] and vise versa.";

constexpr DWORD kListStyles = LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT |
                              LVS_EX_FLATSB | LVS_EX_UNDERLINECOLD;
constexpr int kMarkSize = 16;
constexpr COLORREF kMarkMask = RGB(0, 0, 0);

struct Column {
    const char* heading;
    int format;
    int width;  // pixels
};

constexpr Column kLeftColumns[] = {
    {"##", LVCFMT_LEFT, 70},
    {"Index", LVCFMT_RIGHT, 50},
    {"GUID", LVCFMT_LEFT, 5},  // practically hidden until widened
    {"Text", LVCFMT_LEFT, 1000},
};

constexpr Column kRightColumns[] = {
    {"##", LVCFMT_LEFT, 70},     {"RecNo", LVCFMT_RIGHT, 50}, {"Index", LVCFMT_RIGHT, 50},
    {"From", LVCFMT_RIGHT, 50},  {"To", LVCFMT_RIGHT, 50},    {"Dups", LVCFMT_RIGHT, 20},
    {"Text", LVCFMT_LEFT, 1000},
};

template <size_t N>
void AddColumns(CListCtrl& list, const Column (&columns)[N]) {
    for (size_t i = 0; i < N; ++i) {
        list.InsertColumn(static_cast<int>(i), columns[i].heading, columns[i].format,
                          columns[i].width);
    }
    list.SetExtendedStyle(list.GetExtendedStyle() | kListStyles);
}

void ShowRows(CListCtrl& list, int rows) {
    list.SetItemCount(rows);
    list.RedrawWindow();
}

void SetButtonImage(CButton& button, UINT bitmapId) {
    CBitmap bitmap;
    if (bitmap.LoadBitmap(bitmapId)) {
        button.SetBitmap(bitmap);  // the button keeps its own copy
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CTwinsDlg, CDialog)
ON_WM_DESTROY()
ON_NOTIFY(NM_CLICK, res::IDC_TWINS_LEFT, OnLeftClick)
ON_NOTIFY(NM_CLICK, res::IDC_TWINS_RIGHT, OnRightClick)
ON_NOTIFY(NM_RCLICK, res::IDC_TWINS_LEFT, OnLeftRClick)
ON_NOTIFY(NM_RCLICK, res::IDC_TWINS_RIGHT, OnRightRClick)
ON_NOTIFY(NM_DBLCLK, res::IDC_TWINS_LEFT, OnLeftDblClk)
ON_NOTIFY(NM_DBLCLK, res::IDC_TWINS_RIGHT, OnRightDblClk)
ON_NOTIFY(LVN_GETDISPINFO, res::IDC_TWINS_LEFT, OnLeftGetDispInfo)
ON_NOTIFY(LVN_GETDISPINFO, res::IDC_TWINS_RIGHT, OnRightGetDispInfo)
ON_NOTIFY(LVN_KEYDOWN, res::IDC_TWINS_LEFT, OnLeftKeyDown)
ON_NOTIFY(LVN_KEYDOWN, res::IDC_TWINS_RIGHT, OnRightKeyDown)
ON_EN_CHANGE(res::IDC_TWINS_LEFT_EDIT, OnNotImplemented)
ON_EN_CHANGE(res::IDC_TWINS_RIGHT_EDIT, OnNotImplemented)
ON_EN_CHANGE(res::IDC_TWINS_GOTO_NUMBER, OnNotImplemented)
ON_BN_CLICKED(res::IDC_TWINS_LEFT_PREV, OnNotImplemented)
ON_BN_CLICKED(res::IDC_TWINS_LEFT_NEXT, OnNotImplemented)
ON_BN_CLICKED(res::IDC_TWINS_RIGHT_PREV, OnNotImplemented)
ON_BN_CLICKED(res::IDC_TWINS_RIGHT_NEXT, OnNotImplemented)
ON_BN_CLICKED(res::IDC_TWINS_FIRST, OnNotImplemented)
ON_BN_CLICKED(res::IDC_TWINS_PAGE_BACK, OnNotImplemented)
ON_BN_CLICKED(res::IDC_TWINS_BACK, OnNotImplemented)
ON_BN_CLICKED(res::IDC_TWINS_FORWARD, OnNotImplemented)
ON_BN_CLICKED(res::IDC_TWINS_PAGE_FORWARD, OnNotImplemented)
ON_BN_CLICKED(res::IDC_TWINS_LAST, OnNotImplemented)
ON_BN_CLICKED(res::IDC_TWINS_GO, OnNotImplemented)
ON_BN_CLICKED(res::IDC_TWINS_SYNC, OnSync)
ON_BN_CLICKED(res::IDC_TWINS_UP, OnUp)
ON_BN_CLICKED(res::IDC_TWINS_DOWN, OnDown)
END_MESSAGE_MAP()

CTwinsDlg::CTwinsDlg(CWnd* parent) : CDialog(res::IDD_TWINS_DIALOG, parent) {}

CTwinsDlg::~CTwinsDlg() {
    DestroyWindow();
}

void CTwinsDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, res::IDC_TWINS_DOWN, m_btnDown);
    DDX_Control(pDX, res::IDC_TWINS_UP, m_btnUp);
    DDX_Control(pDX, res::IDC_TWINS_RIGHT, m_listRight);
    DDX_Control(pDX, res::IDC_TWINS_LEFT, m_listLeft);
}

BOOL CTwinsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow();

    AddColumns(m_listLeft, kLeftColumns);
    ShowRows(m_listLeft, 0);
    AddColumns(m_listRight, kRightColumns);

    const uint32_t records = IsTableSetOpen() ? m_pEditor->m_pLink->GetRecordCount() : 0;
    m_nRows = std::max(1, static_cast<int>(std::min<uint32_t>(records, INT_MAX)));
    m_pLeftMarks = std::make_unique<uint8_t[]>(static_cast<size_t>(m_nRows));
    m_pRightMarks = std::make_unique<uint8_t[]>(static_cast<size_t>(m_nRows));

    SetButtonImage(m_btnUp, res::IDB_ARROW_UP);
    SetButtonImage(m_btnDown, res::IDB_ARROW_DOWN);
    if (m_pStateImages == nullptr) {
        m_pStateImages = std::make_unique<CImageList>();
        m_pStateImages->Create(kMarkSize, kMarkSize, ILC_COLOR4, 0, 2);
        CBitmap marks;
        marks.LoadBitmap(res::IDB_ROW_MARKS);
        m_pStateImages->Add(&marks, kMarkMask);
        m_listLeft.SetImageList(m_pStateImages.get(), LVSIL_STATE);
        m_listRight.SetImageList(m_pStateImages.get(), LVSIL_STATE);
    }
    UpdateSyncButton();

    ShowRows(m_listLeft, m_nRows);
    ShowRows(m_listRight, m_nRows);
    // Both panels open on the record the main window shows; nothing is selected or marked.
    if (m_pEditor != nullptr) {
        m_listLeft.EnsureVisible(m_pEditor->m_nCurrent - 1, FALSE);
        m_listRight.EnsureVisible(m_pEditor->m_nCurrent - 1, FALSE);
    }
    return TRUE;
}

BOOL CTwinsDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CTwinsDlg::OnDestroy() {
    CWnd::OnDestroy();
    if (m_pStateImages != nullptr) {
        m_pStateImages->DeleteImageList();
        m_pStateImages.reset();
    }
    m_pLeftMarks.reset();
    m_pRightMarks.reset();
}

// The same box as the main window's: the Twins window does not call into the main window's
// code, only reads its tables.
void CTwinsDlg::OnNotImplemented() {
    AfxMessageBox(kNotImplemented, MB_ICONERROR | MB_OK);
}

void CTwinsDlg::UpdateSyncButton() {
    if (CWnd* sync = GetDlgItem(res::IDC_TWINS_SYNC)) {
        sync->EnableWindow(m_bLeftMarked && m_bRightMarked);
    }
}

void CTwinsDlg::ToggleLeftMark(int row) {
    ToggleMark(m_listLeft, m_pLeftMarks.get(), row, m_bLeftMarked, m_nLeftMarkedRow);
}

void CTwinsDlg::ToggleRightMark(int row) {
    ToggleMark(m_listRight, m_pRightMarks.get(), row, m_bRightMarked, m_nRightMarkedRow);
}

void CTwinsDlg::ToggleMark(CListCtrl& list, uint8_t* marks, int row, bool& marked, int& markedRow) {
    if (marks == nullptr || !IsRow(row)) {
        return;
    }
    const bool wasMarked = marks[row] != 0;
    std::fill(marks, marks + m_nRows, uint8_t{0});
    marks[row] = wasMarked ? 0 : 1;
    marked = !wasMarked;
    markedRow = marked ? row + 1 : 0;
    UpdateSyncButton();
    RepaintPanel(list);
}

void CTwinsDlg::RepaintPanel(CListCtrl& list) {
    list.LockWindowUpdate();
    list.RedrawItems(0, m_nRows - 1);
    list.UnlockWindowUpdate();
}

void CTwinsDlg::SelectRow(CListCtrl& list, int row) {
    list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    list.SetSelectionMark(row);
    list.EnsureVisible(row, FALSE);
    RepaintPanel(list);
}

int CTwinsDlg::RowUnderClick(CListCtrl& list, NMHDR* header, bool& onMark) {
    LVHITTESTINFO hit{};
    hit.pt = reinterpret_cast<NMITEMACTIVATE*>(header)->ptAction;
    const int row = list.HitTest(&hit);
    onMark = row >= 0 && (hit.flags & LVHT_ONITEMSTATEICON) != 0;
    return row;
}

// A right click marks only on the mark image; anywhere on a row it then acts as a click,
// which works from the list's selection mark.
void CTwinsDlg::OnLeftRClick(NMHDR* header, LRESULT* result) {
    *result = 0;
    bool onMark = false;
    const int row = RowUnderClick(m_listLeft, header, onMark);
    if (row < 0) {
        return;
    }
    if (onMark) {
        ToggleLeftMark(row);
    }
    OnLeftClick(header, result);
}

void CTwinsDlg::OnRightRClick(NMHDR* header, LRESULT* result) {
    *result = 0;
    bool onMark = false;
    const int row = RowUnderClick(m_listRight, header, onMark);
    if (row < 0) {
        return;
    }
    if (onMark) {
        ToggleRightMark(row);
    }
    OnRightClick(header, result);
}

void CTwinsDlg::OnLeftKeyDown(NMHDR* header, LRESULT* result) {
    *result = 0;
    const int row = m_listLeft.GetSelectionMark();
    if (reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey == VK_SPACE && row != -1) {
        ToggleLeftMark(row);
    }
}

void CTwinsDlg::OnRightKeyDown(NMHDR* header, LRESULT* result) {
    *result = 0;
    const int row = m_listRight.GetSelectionMark();
    if (reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey == VK_SPACE && row != -1) {
        ToggleRightMark(row);
    }
}

void CTwinsDlg::OnLeftClick(NMHDR* /*header*/, LRESULT* result) {
    *result = 0;
    const int row = m_listLeft.GetSelectionMark();
    uint32_t index = 0;
    if (m_pEditor == nullptr || row < 0 || !ReadSourceIndex(row, index)) {
        return;
    }
    const uint32_t partner = FindLinkFromByIndex(index);
    // A "LINK FROM" of 0, or one past the rows, names no row: the right panel stays as it was.
    if (partner == 0 || partner > static_cast<uint32_t>(m_nRows)) {
        return;
    }
    ShowPartner(static_cast<int>(partner) - 1);
}

// Scrolling to the row a page below and back leaves row at the top of the right list's page,
// wherever the list is long enough. The focus stays where it is.
void CTwinsDlg::ShowPartner(int row) {
    m_listRight.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    m_listRight.SetSelectionMark(row);
    const int perPage = m_listLeft.GetCountPerPage();
    const int pageBelow = static_cast<int>(
        std::min<long long>(static_cast<long long>(row) + 1 + perPage, m_nRows - 1));
    m_listRight.EnsureVisible(row, FALSE);
    m_listRight.EnsureVisible(pageBelow, FALSE);
    m_listRight.EnsureVisible(row, FALSE);
    m_listRight.SetSelectionMark(row);
}

void CTwinsDlg::OnRightClick(NMHDR* /*header*/, LRESULT* result) {
    *result = 0;
    if (m_pEditor != nullptr) {
        UpdateMoveButtons(m_listRight.GetSelectionMark());
    }
}

// A row past the records (a list longer than the set) leaves the buttons as they are.
void CTwinsDlg::UpdateMoveButtons(int row) {
    const int records = m_pEditor != nullptr ? m_pEditor->m_nRecordCount : 0;
    if (row >= records && row >= 0) {
        return;
    }
    const bool first = row == 0;  // also the only record of a set of one
    const bool last = row > 0 && row == records - 1;
    m_btnUp.EnableWindow(row > 0);
    m_btnDown.EnableWindow(row >= 0 && !last);
    if (row < 0 || first || last) {
        MessageBeep(MB_ICONHAND);
    }
}

void CTwinsDlg::OnLeftDblClk(NMHDR* /*header*/, LRESULT* result) {
    *result = 0;
    if (m_pEditor != nullptr) {
        OnNotImplemented();
    }
}

void CTwinsDlg::OnRightDblClk(NMHDR* /*header*/, LRESULT* result) {
    *result = 0;
    if (m_pEditor != nullptr) {
        OnNotImplemented();
    }
}

void CTwinsDlg::OnSync() {
    if (!m_bLeftMarked || !m_bRightMarked) {
        return;
    }
    char question[256];
    std::snprintf(question, sizeof question, kSyncQuestion, m_nRightMarkedRow, m_nLeftMarkedRow);
    if (MessageBox(question, kLastChance, MB_YESNO | MB_ICONHAND | MB_DEFBUTTON2) != IDYES) {
        return;
    }
    const int left = m_nLeftMarkedRow;
    const int right = m_nRightMarkedRow;
    RecordSwap(static_cast<uint32_t>(left), static_cast<uint32_t>(right), left - 1, right - 1,
               kMoveToLeftRow);
    ToggleLeftMark(left - 1);
    ToggleRightMark(right - 1);
}

// "&Up": the selected row's translation and the one of the row above trade places, and the
// selection follows the translation up.
void CTwinsDlg::OnUp() {
    if (m_pEditor == nullptr) {
        return;
    }
    const int row = m_listRight.GetSelectionMark();
    UpdateMoveButtons(row);
    if (row >= 1) {
        const auto selected = static_cast<uint32_t>(row) + 1;
        RecordSwap(selected, selected - 1, -1, row, kMoveUp);
    }
}

// "&Dn": the selected row's translation and the one of the row below trade places, and the
// selection follows the translation down.
void CTwinsDlg::OnDown() {
    if (m_pEditor == nullptr) {
        return;
    }
    const int row = m_listRight.GetSelectionMark();
    UpdateMoveButtons(row);
    if (row >= 0 && row <= m_pEditor->m_nRecordCount - 2) {
        const auto selected = static_cast<uint32_t>(row) + 1;
        RecordSwap(selected + 1, selected, -1, row, kMoveDown);
    }
}
