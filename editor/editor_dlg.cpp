// The main window itself: construction, initialisation, data exchange, closing into the tray
// and ending through the system menu's Exit item, and the buttons that are not built yet.
#include "editor/editor_dlg.h"

#include <cstdio>
#include <new>
#include <optional>
#include <string_view>

#include "codepage/cp1251.h"
#include "dbf/dbf_catalog.h"
#include "layout/change.h"
#include "layout/link_writes.h"
#include "layout/unsaved_work.h"
#include "platform/beep.h"
#include "platform/data_exchange.h"
#include "platform/menu.h"
#include "platform/message_box.h"
#include "platform/paint_dc.h"
#include "platform/wait_cursor.h"
#include "platform/win_app.h"
#include "res/resource.h"
#include "tray/system_tray.h"
#include "twins/twins_dlg.h"

namespace {

constexpr const char* kNotImplemented = "Haven't yet implemented !";
const std::string kUnsavedWorkQuestion = cp1251::FromUtf8Literal(
    "Когда программа была закрыта в прошлый раз, в записи %u набора %s остался "
    "несохраненный текст.\n\nВернуть его в окно?");
constexpr const char* kExitItem = "E&xit\tX";
constexpr int kTextFontHeight = 18;
constexpr const char* kTextFontFace = "Arial Bold";
constexpr int kShortTextLimit = 255;
constexpr int kLongTextLimit = 65535;

LOGFONT TextFontDescription() {
    LOGFONT description{};
    description.lfHeight = kTextFontHeight;
    std::string_view(kTextFontFace).copy(description.lfFaceName, LF_FACESIZE - 1);
    return description;
}

}  // namespace

BEGIN_MESSAGE_MAP(CEditorDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(res::IDC_TRANSLATED, OnFlagClicked)
ON_BN_CLICKED(res::IDC_CHECKED, OnFlagClicked)
ON_BN_CLICKED(res::IDC_BOOKMARK, OnFlagClicked)
ON_BN_CLICKED(res::IDC_FIRST, OnFirst)
ON_BN_CLICKED(res::IDC_PAGE_BACK, OnPageBack)
ON_BN_CLICKED(res::IDC_BACK, OnBack)
ON_BN_CLICKED(res::IDC_FORWARD, OnForward)
ON_BN_CLICKED(res::IDC_PAGE_FORWARD, OnPageForward)
ON_BN_CLICKED(res::IDC_LAST, OnLast)
ON_BN_CLICKED(res::IDC_GO, OnGo)
ON_WM_DESTROY()
ON_CBN_CLOSEUP(res::IDC_TABLE_SET, LoadTableSet)
ON_BN_CLICKED(res::IDC_UPDATE, OnUpdate)
ON_BN_CLICKED(res::IDC_SEARCH, OnSearch)
ON_BN_CLICKED(res::IDC_SEARCH_SPARE1, OnSearch)
ON_BN_CLICKED(res::IDC_SEARCH_SPARE2, OnSearch)
ON_BN_CLICKED(res::IDC_ALL, OnNotImplemented)
ON_NOTIFY(NM_CLICK, res::IDC_DICT_RUSSIAN, OnDictRussianClick)
ON_EN_CHANGE(res::IDC_DICT_SEARCH, OnSearchChange)
ON_NOTIFY(NM_CLICK, res::IDC_DICTIONARY, OnDictionaryClick)
ON_NOTIFY(NM_DBLCLK, res::IDC_DICTIONARY, OnDictionaryClick)
ON_NOTIFY(NM_RCLICK, res::IDC_DICTIONARY, OnDictionaryClick)
ON_NOTIFY(LVN_GETDISPINFO, res::IDC_DICTIONARY, OnDictionaryGetDispInfo)
ON_EN_CHANGE(res::IDC_COMMENT, OnCommentChange)
ON_BN_CLICKED(res::IDC_COMPACT, OnCompact)
ON_BN_CLICKED(res::IDC_TWINS, OnTwins)
ON_MESSAGE(WM_TRAYICON, OnTrayIconMessage)
ON_WM_CLOSE()
ON_WM_ENDSESSION()
END_MESSAGE_MAP()

CEditorDlg::CEditorDlg(CWnd* parent) : CDialog(res::IDD_EDITOR_DIALOG, parent) {
    const LOGFONT description = TextFontDescription();
    m_fontText.CreateFontIndirect(&description);
    m_hIcon = AfxGetApp() != nullptr ? AfxGetApp()->LoadIcon(res::IDI_PROGRAM) : nullptr;
}

CEditorDlg::~CEditorDlg() {
    // Destroyed here, while the object is still a CEditorDlg, so that OnDestroy releases the
    // tables (writing their headers) and the tray icon.
    DestroyWindow();
}

void CEditorDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, res::IDC_DICT_SEARCH, m_editSearch);
    DDX_Control(pDX, res::IDC_DICTIONARY, m_listDictionary);
    DDX_Control(pDX, res::IDC_TABLE_SET, m_comboTableSet);
    DDX_Text(pDX, res::IDC_POSITION, m_strPosition);
    DDV_MaxChars(pDX, m_strPosition, kShortTextLimit);
    DDX_Check(pDX, res::IDC_TRANSLATED, m_bTranslated);
    DDX_Check(pDX, res::IDC_CHECKED, m_bChecked);
    DDX_Check(pDX, res::IDC_BOOKMARK, m_bBookmark);
    DDX_Text(pDX, res::IDC_COMMENT, m_strComment);
    DDV_MaxChars(pDX, m_strComment, kShortTextLimit);
    DDX_Text(pDX, res::IDC_GOTO_NUMBER, m_strGoTo);
    DDV_MaxChars(pDX, m_strGoTo, kShortTextLimit);
    DDX_Text(pDX, res::IDC_ENGLISH, m_strEnglish);
    DDV_MaxChars(pDX, m_strEnglish, kLongTextLimit);
    DDX_Text(pDX, res::IDC_RUSSIAN, m_strRussian);
    DDV_MaxChars(pDX, m_strRussian, kLongTextLimit);
    DDX_Text(pDX, res::IDC_DICT_RUSSIAN, m_strDictRussian);
    DDV_MaxChars(pDX, m_strDictRussian, kLongTextLimit);
    DDX_Text(pDX, res::IDC_BLOCK, m_strBlock);
    DDV_MaxChars(pDX, m_strBlock, kShortTextLimit);
}

BOOL CEditorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    CenterWindow();

    if (CMenu* systemMenu = GetSystemMenu(FALSE)) {
        systemMenu->AppendMenu(MF_SEPARATOR);
        systemMenu->AppendMenu(MF_STRING, res::IDM_EXIT, kExitItem);
    }

    m_pTray = new (std::nothrow) CSystemTray;
    if (m_pTray != nullptr) {
        m_pTray->AddToTray(this, WM_TRAYICON, kProgramTitle, m_hIcon, res::ID_TRAY_ICON);
        CSystemTray::RestoreFromTray(this, FALSE);
    }

    m_pCatalog = new (std::nothrow) CDbfCatalog;

    m_listDictionary.InsertColumn(0, "English - Russian", LVCFMT_LEFT, 200, 0);
    m_listDictionary.SetExtendedStyle(m_listDictionary.GetExtendedStyle() | LVS_EX_FULLROWSELECT |
                                      LVS_EX_GRIDLINES | LVS_EX_FLATSB | LVS_EX_UNDERLINECOLD);
    m_listDictionary.SetItemCount(0);
    m_listDictionary.RedrawWindow();
    OpenDictionary();

    for (int id : {res::IDC_ENGLISH, res::IDC_RUSSIAN}) {
        if (CWnd* edit = GetDlgItem(id)) {
            edit->SetFont(&m_fontText, FALSE);
        }
    }

    m_comboTableSet.SetCurSel(m_nTableSet);
    m_bFirstLoad = true;
    LoadTableSet();
    OfferUnsavedWork();
    return TRUE;
}

void CEditorDlg::OnPaint() {
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    RECT client;
    GetClientRect(&client);
    const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CEditorDlg::OnQueryDragIcon() {
    return m_hIcon;
}

void CEditorDlg::OnSysCommand(UINT id, LPARAM lParam) {
    if (id == SC_CLOSE) {
        if (HasTrayIcon()) {
            CSystemTray::HideToTray(this, FALSE);
        }
    } else if (id == static_cast<UINT>(res::IDM_EXIT)) {
        m_bExiting = true;
        PostMessage(WM_CLOSE);
    } else {
        CDialog::OnSysCommand(id, lParam);
    }
}

void CEditorDlg::OnClose() {
    if (!IsWindowVisible()) {
        return;
    }
    if (m_bExiting) {
        Default();
    } else if (HasTrayIcon()) {
        CSystemTray::HideToTray(this, FALSE);
    }
}

// A window hidden while no icon is in the tray could never be brought back, and the
// single-instance lock would keep a new copy from starting; so the window hides only while
// its icon is there (on a desktop without a tray, the close button does nothing and Exit
// ends the program).
bool CEditorDlg::HasTrayIcon() const {
    return m_pTray != nullptr && !m_pTray->m_bIconHidden;
}

// The layer has told every modal loop to end, this window's, the Twins window's and any
// message box's, and refuses new questions; the controls and the tables are all still there.
// The loops return after this, each box unanswered, and the window is destroyed as at exit.
void CEditorDlg::OnEndSession(BOOL ending) {
    if (ending) {
        KeepUnsavedWork();
        EndDialog(IDCANCEL);
    }
}

// Typing that nobody could be asked about goes to a file beside the tables, never into them.
void CEditorDlg::KeepUnsavedWork() {
    UpdateData(TRUE);
    if (IsChanged(layout::kLinkText, m_strRussian) ||
        IsChanged(layout::kLinkComment, m_strComment)) {
        layout::SaveUnsavedWork(layout::kDbFolder, {m_nTableSet, static_cast<uint32_t>(m_nCurrent),
                                                    m_strRussian, m_strComment});
    }
}

// Typing kept at the end of the last session is offered back into the controls of its record,
// unsaved, so that the usual question follows; the file goes either way.
void CEditorDlg::OfferUnsavedWork() {
    const std::optional<layout::UnsavedWork> work = layout::LoadUnsavedWork(layout::kDbFolder);
    if (!work) {
        return;
    }
    char question[512];
    std::snprintf(question, sizeof question, kUnsavedWorkQuestion.c_str(),
                  static_cast<unsigned>(work->record),
                  layout::kTableSets[work->tableSet].comboItem);
    if (MessageBox(question, kProgramTitle, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        m_comboTableSet.SetCurSel(work->tableSet);
        LoadTableSet();
        if (m_nTableSet == work->tableSet && work->record >= 1 &&
            work->record <= static_cast<uint32_t>(m_nRecordCount)) {
            m_nCurrent = static_cast<int>(work->record);
            ShowRecord();
            m_strRussian = work->translation;
            m_strComment = work->comment;
            UpdateData(FALSE);
        }
    }
    layout::DiscardUnsavedWork(layout::kDbFolder);
}

LRESULT CEditorDlg::OnTrayIconMessage(WPARAM wParam, LPARAM lParam) {
    if (wParam == static_cast<WPARAM>(res::ID_TRAY_ICON) && !IsWindowVisible() &&
        LOWORD(static_cast<uintptr_t>(lParam)) == WM_LBUTTONUP && m_pTray != nullptr) {
        CSystemTray::RestoreFromTray(this, FALSE);
    }
    return 0;
}

// A save that failed keeps the window open, with the typing in its controls.
void CEditorDlg::OnCancel() {
    if (CheckForChanges()) {
        CDialog::OnCancel();
    }
}

void CEditorDlg::OnDestroy() {
    CDialog::OnDestroy();
    CheckForChanges();
    if (m_pTray != nullptr) {
        m_pTray->RemoveFromTray();
    }
    ReleaseResources();
}

void CEditorDlg::ReleaseResources() {
    delete m_pTray;
    m_pTray = nullptr;
    m_fontText.DeleteObject();
    // The headers of the read-write tables are written back together, as one change; then
    // the catalog closes every table still open, the last opened first, and the journal,
    // holding no change, goes.
    Saved(layout::WriteHeaders({m_pRussian, m_pLink, m_pMapper}));
    delete m_pCatalog;
    m_pCatalog = nullptr;
    layout::RemoveIdleJournal(layout::kDbFolder);
    m_pDictionary = m_pEnglish = m_pRussian = m_pLink = m_pMapper = nullptr;
}

BOOL CEditorDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CEditorDlg::OnNotImplemented() {
    AfxMessageBox(kNotImplemented, MB_ICONERROR | MB_OK);
}

void CEditorDlg::OnSearch() {
    CheckForChanges();
    OnNotImplemented();
}

void CEditorDlg::OnCompact() {
    CWaitCursor wait;
    OnNotImplemented();
}

void CEditorDlg::OnCommentChange() {}

void CEditorDlg::OnDictRussianClick(NMHDR* /*header*/, LRESULT* result) {
    *result = 0;
}

// The Twins window borrows this window's tables while it runs modally. Unsaved edits are
// offered for saving first, since the Twins window may re-bind the shown record; afterwards
// the record is shown afresh, with the texts its "LINK TO" names now. (The set has not changed
// meanwhile, so LoadTableSet returns at once.)
void CEditorDlg::OnTwins() {
    CheckForChanges();
    CTwinsDlg twins;
    twins.SetEditor(this);
    twins.DoModal();
    LoadTableSet();
    ShowRecord();
}
