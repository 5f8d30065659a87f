#include "tray/system_tray.h"

#include <cstring>
#include <string_view>

#include "platform/registered_message.h"

namespace {

constexpr int kMinimumMajorVersion = 4;
constexpr size_t kTipLength = 63;
constexpr int kClassNameLength = 255;
constexpr const char* kTaskbarClass = "Shell_TrayWnd";
constexpr const char* kNotificationAreaClass = "TrayNotifyWnd";
constexpr const char* kClockClass = "TrayClockWClass";

// Where the tray rectangle lies along a taskbar that only the application bar tells of.
constexpr LONG kBoxFar = 100;
constexpr LONG kBoxNear = 16;
// The work area's corner box, when nothing tells of a taskbar.
constexpr LONG kCornerWidth = 150;
constexpr LONG kCornerHeight = 30;
// The clock sits above the notification icons when its bottom is this far above the area's.
constexpr LONG kClockAboveMargin = 5;

constexpr UINT kRestoreRedraw =
    RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME;

void CaptionZoom(CWnd* window, const RECT& from, const RECT& to) {
    DrawAnimatedRects(window->GetSafeHwnd(), IDANI_CAPTION, &from, &to);
}

}  // namespace

const UINT CSystemTray::s_uTaskbarCreatedMsg = RegisterWindowMessage("TaskbarCreated");
CWnd CSystemTray::s_wndHiddenOwner;

BEGIN_MESSAGE_MAP(CSystemTray, CWnd)
ON_REGISTERED_MESSAGE(CSystemTray::s_uTaskbarCreatedMsg, OnTaskbarCreated)
ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

CSystemTray::CSystemTray() = default;

CSystemTray::~CSystemTray() {
    RemoveFromTray();
    DestroyWindow();
}

BOOL CSystemTray::AddToTray(CWnd* owner, UINT callbackMessage, const char* tip, HICON icon,
                            UINT id) {
    m_bSupported = (GetVersion() & 0xFF) >= kMinimumMajorVersion;
    if (!m_bSupported) {
        return FALSE;
    }
    // The window is only there to hear the desktop's broadcasts; the icon works without it.
    CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);

    m_nid = NOTIFYICONDATA{};
    m_nid.cbSize = NOTIFYICONDATA_V1_SIZE;
    m_nid.hWnd =
        owner != nullptr && owner->GetSafeHwnd() != nullptr ? owner->GetSafeHwnd() : GetSafeHwnd();
    m_nid.uID = id;
    m_nid.hIcon = icon;
    m_nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    m_nid.uCallbackMessage = callbackMessage;
    std::string_view(tip != nullptr ? tip : "").substr(0, kTipLength).copy(m_nid.szTip, kTipLength);
    m_uAddFlags = m_nid.uFlags;

    const BOOL accepted = Shell_NotifyIcon(NIM_ADD, &m_nid);
    m_bIconDeleted = m_bIconHidden = m_bAddPending = !accepted;
    return accepted;
}

BOOL CSystemTray::RemoveFromTray() {
    m_bAddPending = FALSE;
    if (!m_bSupported || m_bIconDeleted) {
        return TRUE;
    }
    m_nid.uFlags = 0;
    if (Shell_NotifyIcon(NIM_DELETE, &m_nid)) {
        m_bIconHidden = m_bIconDeleted = TRUE;
    }
    return m_bIconDeleted;
}

void CSystemTray::RetryAdd() {
    if (!m_bAddPending || m_bIconHidden) {
        return;
    }
    m_nid.uFlags = m_uAddFlags;
    const BOOL accepted = Shell_NotifyIcon(NIM_ADD, &m_nid);
    m_bIconHidden = m_bAddPending = !accepted;
}

LRESULT CSystemTray::OnTaskbarCreated(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    m_bAddPending = TRUE;
    RetryAdd();
    return 0;
}

void CSystemTray::OnSettingChange(UINT flags, const char* section) {
    CWnd::OnSettingChange(flags, section);
    if (flags == SPI_SETWORKAREA) {
        m_bAddPending = !m_bIconHidden;
        RetryAdd();
    }
}

BOOL CSystemTray::IsWindowAnimationOn() {
    ANIMATIONINFO info{sizeof(ANIMATIONINFO), 0};
    return SystemParametersInfo(SPI_GETANIMATION, sizeof info, &info, 0) && info.iMinAnimate != 0;
}

void CSystemTray::HideToTray(CWnd* window, BOOL forceAnimation) {
    if (forceAnimation || IsWindowAnimationOn()) {
        RECT from, to;
        window->GetWindowRect(&from);
        FindTrayRect(&to);
        CaptionZoom(window, from, to);
    }
    DetachFromTaskbar(window);
    window->ModifyStyle(WS_VISIBLE, 0);
}

void CSystemTray::RestoreFromTray(CWnd* window, BOOL forceAnimation) {
    if (forceAnimation || IsWindowAnimationOn()) {
        RECT from, to;
        window->GetWindowRect(&to);
        FindTrayRect(&from);
        window->SetParent(nullptr);
        CaptionZoom(window, from, to);
    } else {
        window->SetParent(nullptr);
    }
    window->ModifyStyle(0, WS_VISIBLE);
    window->RedrawWindow(nullptr, nullptr, kRestoreRedraw);
    if (s_wndHiddenOwner.GetSafeHwnd() != nullptr) {
        s_wndHiddenOwner.SetActiveWindow();
    }
    window->SetActiveWindow();
    window->SetForegroundWindow();
}

BOOL CSystemTray::DetachFromTaskbar(CWnd* window) {
    if (s_wndHiddenOwner.GetSafeHwnd() == nullptr &&
        !s_wndHiddenOwner.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr)) {
        return FALSE;
    }
    window->SetParent(&s_wndHiddenOwner);
    return TRUE;
}

void CSystemTray::FindTrayRect(RECT* rect) {
    if (HWND taskbar = FindWindow(kTaskbarClass, nullptr)) {
        ::GetWindowRect(taskbar, rect);
        EnumChildWindows(taskbar, TrayChildProc, reinterpret_cast<LPARAM>(rect));
        return;
    }
    APPBARDATA bar{};
    bar.cbSize = APPBARDATA_SIZE;
    if (SHAppBarMessage(ABM_GETTASKBARPOS, &bar) != 0) {
        const RECT& t = bar.rc;
        if (bar.uEdge == ABE_LEFT || bar.uEdge == ABE_RIGHT) {
            *rect = RECT{t.left, t.bottom - kBoxFar, t.right, t.bottom - kBoxNear};
        } else {
            *rect = RECT{t.right - kBoxFar, t.top, t.right - kBoxNear, t.bottom};
        }
        return;
    }
    SystemParametersInfo(SPI_GETWORKAREA, 0, rect, 0);
    rect->left = rect->right - kCornerWidth;
    rect->top = rect->bottom - kCornerHeight;
}

BOOL CSystemTray::TrayChildProc(HWND child, LPARAM lParam) {
    RECT* rect = reinterpret_cast<RECT*>(lParam);
    char className[kClassNameLength + 1] = {};
    GetClassName(child, className, kClassNameLength);
    if (std::strcmp(className, kNotificationAreaClass) == 0) {
        ::GetWindowRect(child, rect);
        return TRUE;
    }
    if (std::strcmp(className, kClockClass) == 0) {
        RECT clock;
        ::GetWindowRect(child, &clock);
        if (clock.bottom < rect->bottom - kClockAboveMargin) {
            rect->top = clock.bottom;
        } else {
            rect->right = clock.left;
        }
        return FALSE;
    }
    return TRUE;
}
