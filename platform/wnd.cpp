#include "platform/wnd.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <unordered_map>

#include "platform/font.h"
#include "platform/menu.h"
#include "platform/message_box.h"
#include "platform/qt/focus_keeper.h"
#include "platform/qt/handle_objects.h"
#include "platform/qt/native_control.h"
#include "platform/qt/rect_conversion.h"
#include "platform/qt/system_menu_popup.h"
#include "platform/qt/widget_text.h"
#include "platform/qt/window_class.h"
#include "platform/qt/window_handle.h"
#include "platform/win_app.h"

namespace {

constexpr char kStyleProperty[] = "norvexWindowStyle";
constexpr DWORD kLiveStyleBits = WS_VISIBLE | WS_DISABLED;
// A system command's low four bits are the system's own.
constexpr WPARAM kSystemCommandMask = 0xFFF0;

// The attached objects by window. Never destroyed, so that window objects with static
// storage may still detach at exit.
std::unordered_map<HWND, CWnd*>& AttachedObjects() {
    static auto* objects = new std::unordered_map<HWND, CWnd*>;
    return *objects;
}

QPointer<QWidget>& LockedWindow() {
    static QPointer<QWidget> locked;
    return locked;
}

QWidget* ToWidget(HWND hWnd) {
    return reinterpret_cast<QWidget*>(hWnd);
}

void ForgetMainWindow(const CWnd* window) {
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == window) {
        app->m_pMainWnd = nullptr;
    }
}

QRect ScreenRect(const QWidget& widget) {
    if (widget.isWindow()) {
        return widget.frameGeometry();
    }
    return {widget.mapToGlobal(QPoint(0, 0)), widget.size()};
}

// A top-level window that ShowWindow shows becomes the active one and takes the keyboard
// focus, also where no window manager would give it.
void ActivateShownWindow(QWidget& widget) {
    if (widget.isWindow()) {
        platform::ActivateWindow(widget);
    }
}

// Places a window made by CreateEx; CW_USEDEFAULT keeps the toolkit's choice.
void PlaceCreatedWindow(QWidget& widget, int x, int y, int cx, int cy) {
    if (x != CW_USEDEFAULT && y != CW_USEDEFAULT) {
        widget.move(x, y);
    }
    if (cx != CW_USEDEFAULT && cy != CW_USEDEFAULT) {
        widget.resize(cx, cy);
    }
}

}  // namespace

namespace platform {

QWidget* WidgetOf(const CWnd* window) {
    return window != nullptr ? ToWidget(window->GetSafeHwnd()) : nullptr;
}

CWnd* WindowObjectOf(QWidget* widget) {
    return CWnd::FromHandle(HandleOf(widget));
}

DWORD RecordedStyle(const QWidget& widget) {
    return widget.property(kStyleProperty).toUInt();
}

void RecordStyle(QWidget& widget, DWORD style) {
    widget.setProperty(kStyleProperty, uint(style & ~kLiveStyleBits));
}

}  // namespace platform

using platform::WidgetOf;

CWnd::CWnd() = default;

CWnd::~CWnd() {
    // Without the toolkit the window cannot be destroyed any more (a window object with static
    // storage outliving a toolkit that AfxWinMain did not make).
    if (m_bOwnsWindow && QCoreApplication::instance() != nullptr) {
        CWnd::DestroyWindow();
    } else {
        Detach();
    }
    ForgetMainWindow(this);
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    const auto& objects = AttachedObjects();
    const auto found = objects.find(hWnd);
    return found != objects.end() ? found->second : nullptr;
}

BOOL CWnd::CreateEx(DWORD, const char* className, const char* windowName, DWORD style, int x, int y,
                    int cx, int cy, HWND parent, HMENU) {
    QWidget* parentWidget = WidgetOf(FromHandle(parent));
    if (m_hWnd != nullptr || className == nullptr || *className == '\0' ||
        (parent != nullptr && parentWidget == nullptr)) {
        return FALSE;
    }
    const bool child = (style & WS_CHILD) && parentWidget != nullptr;
    auto* widget = new QWidget(child ? parentWidget : nullptr, child ? Qt::Widget : Qt::Window);
    platform::SetWindowClass(*widget, className);
    platform::RecordStyle(*widget, style);
    widget->setWindowTitle(platform::UnicodeFromCp1251(windowName != nullptr ? windowName : ""));
    PlaceCreatedWindow(*widget, x, y, cx, cy);
    AttachCreated(platform::HandleOf(widget));
    if (!child && parentWidget != nullptr) {
        SetParent(FromHandle(parent));
    }
    widget->setVisible((style & WS_VISIBLE) != 0);
    return TRUE;
}

BOOL CWnd::Attach(HWND hWnd) {
    if (hWnd == nullptr || m_hWnd != nullptr) {
        return FALSE;
    }
    auto& objects = AttachedObjects();
    if (CWnd* previous = FromHandle(hWnd)) {
        previous->m_hWnd = nullptr;
        previous->m_bOwnsWindow = false;
    }
    objects[hWnd] = this;
    m_hWnd = hWnd;
    QObject::connect(ToWidget(hWnd), &QObject::destroyed, [hWnd] { OnWindowGone(hWnd); });
    return TRUE;
}

HWND CWnd::Detach() {
    const HWND hWnd = m_hWnd;
    if (hWnd != nullptr) {
        AttachedObjects().erase(hWnd);
    }
    m_hWnd = nullptr;
    m_bOwnsWindow = false;
    return hWnd;
}

void CWnd::AttachCreated(HWND hWnd) {
    if (Attach(hWnd)) {
        m_bOwnsWindow = true;
    }
}

void CWnd::DestroyOwnedWindows() {
    // One at a time: destroying a window may destroy or delete others.
    for (;;) {
        const auto& objects = AttachedObjects();
        const auto owner = std::find_if(objects.begin(), objects.end(), [](const auto& entry) {
            return entry.second->m_bOwnsWindow;
        });
        if (owner == objects.end()) {
            return;
        }
        owner->second->DestroyWindow();
    }
}

void CWnd::OnWindowGone(HWND hWnd) {
    if (CWnd* window = FromHandle(hWnd)) {
        window->Detach();
    }
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return m_hWnd != nullptr ? WindowProc(message, wParam, lParam) : 0;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    QWidget* widget = WidgetOf(this);
    if (widget == nullptr) {
        return FALSE;
    }
    const HWND target = m_hWnd;
    QMetaObject::invokeMethod(
        widget,
        [target, message, wParam, lParam] {
            if (CWnd* window = FromHandle(target)) {
                window->SendMessage(message, wParam, lParam);
            }
        },
        Qt::QueuedConnection);
    return TRUE;
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

LRESULT CWnd::Default() {
    return DefWindowProc(m_currentMessage.message, m_currentMessage.wParam,
                         m_currentMessage.lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const MSG outer = m_currentMessage;
    m_currentMessage = MSG{m_hWnd, message, wParam, lParam, 0, {0, 0}};
    const MessageMapEntry* entry =
        platform::FindMessageMapEntry(GetMessageMap(), message, wParam, lParam);
    const LRESULT result = entry != nullptr ? entry->handler(*this, message, wParam, lParam)
                                            : DefWindowProc(message, wParam, lParam);
    m_currentMessage = outer;
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    QWidget* widget = WidgetOf(this);
    if (widget == nullptr) {
        return 0;
    }
    switch (message) {
        case WM_SYSCOMMAND:
            if ((wParam & kSystemCommandMask) == SC_CLOSE) {
                return SendMessage(WM_CLOSE);
            }
            if ((wParam & kSystemCommandMask) == SC_KEYMENU) {
                platform::OpenSystemMenu(*this, widget->mapToGlobal(QPoint(0, 0)));
            }
            return 0;
        case WM_CLOSE:
            DestroyWindow();
            return 0;
        case WM_NOTIFY:
            // A list whose owner does not answer its search finds no row.
            return reinterpret_cast<const NMHDR*>(lParam)->code == LVN_ODFINDITEM ? -1 : 0;
        case WM_SETFONT: {
            const auto* font = reinterpret_cast<const platform::FontObject*>(wParam);
            widget->setFont(font != nullptr ? font->font : QFont());
            return 0;
        }
        default:
            if (platform::NativeControl* control = platform::NativeControl::Of(widget)) {
                return control->HandleMessage(message, wParam, lParam);
            }
            return 0;
    }
}

const MessageMap* CWnd::GetMessageMap() const {
    return GetThisMessageMap();
}

const MessageMap* CWnd::GetThisMessageMap() {
    static const MessageMapEntry entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    static const MessageMap map{nullptr, entries};
    return &map;
}

void CWnd::OnClose() {
    Default();
}
void CWnd::OnDestroy() {
    Default();
}
void CWnd::OnPaint() {
    Default();
}
void CWnd::OnSysCommand(UINT, LPARAM) {
    Default();
}
void CWnd::OnSettingChange(UINT, const char*) {
    Default();
}
void CWnd::OnEndSession(BOOL) {
    Default();
}

CWnd* CWnd::GetDlgItem(int id) {
    QWidget* widget = WidgetOf(this);
    if (widget == nullptr) {
        return nullptr;
    }
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const platform::NativeControl* control = platform::NativeControl::Of(child);
        if (control == nullptr || control->Id() != id) {
            continue;
        }
        if (CWnd* bound = platform::WindowObjectOf(child)) {
            return bound;
        }
        m_controlObjects.push_back(control->MakeObject());
        m_controlObjects.back()->Attach(platform::HandleOf(child));
        return m_controlObjects.back().get();
    }
    return nullptr;
}

CWnd* CWnd::SetParent(CWnd* newParent) {
    QWidget* widget = WidgetOf(this);
    if (widget == nullptr || !widget->isWindow()) {
        return nullptr;
    }
    CWnd* previous = GetParent();
    QWindow* owner = nullptr;
    if (QWidget* ownerWidget = WidgetOf(newParent)) {
        ownerWidget->winId();
        owner = ownerWidget->windowHandle();
    }
    widget->winId();
    widget->windowHandle()->setTransientParent(owner);
    return previous;
}

CWnd* CWnd::GetParent() const {
    QWidget* widget = WidgetOf(this);
    if (widget == nullptr) {
        return nullptr;
    }
    if (!widget->isWindow()) {
        return platform::WindowObjectOf(widget->parentWidget());
    }
    const QWindow* window = widget->windowHandle();
    const QWindow* owner = window != nullptr ? window->transientParent() : nullptr;
    return owner != nullptr ? platform::WindowObjectOf(QWidget::find(owner->winId())) : nullptr;
}

BOOL CWnd::ShowWindow(int command) {
    QWidget* widget = WidgetOf(this);
    if (widget == nullptr) {
        return FALSE;
    }
    const BOOL wasVisible = widget->isVisible();
    switch (command) {
        case SW_HIDE:
            widget->hide();
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            widget->showMinimized();
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            widget->showNormal();
            ActivateShownWindow(*widget);
            break;
        default:
            widget->show();
            ActivateShownWindow(*widget);
            break;
    }
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const {
    const QWidget* widget = WidgetOf(this);
    return widget != nullptr && widget->isVisible();
}

BOOL CWnd::EnableWindow(BOOL enable) {
    QWidget* widget = WidgetOf(this);
    if (widget == nullptr) {
        return FALSE;
    }
    const BOOL wasDisabled = !IsWindowEnabled();
    widget->setEnabled(enable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    const QWidget* widget = WidgetOf(this);
    return widget != nullptr && !widget->testAttribute(Qt::WA_ForceDisabled);
}

BOOL CWnd::IsIconic() const {
    const QWidget* widget = WidgetOf(this);
    return widget != nullptr && widget->isMinimized();
}

CWnd* CWnd::SetFocus() {
    QWidget* widget = WidgetOf(this);
    if (widget == nullptr) {
        return nullptr;
    }
    CWnd* previous = platform::WindowObjectOf(QApplication::focusWidget());
    widget->setFocus(Qt::OtherFocusReason);
    return previous;
}

CWnd* CWnd::SetActiveWindow() {
    QWidget* widget = WidgetOf(this);
    if (widget == nullptr) {
        return nullptr;
    }
    CWnd* previous = platform::WindowObjectOf(QApplication::activeWindow());
    widget->activateWindow();
    return previous;
}

BOOL CWnd::SetForegroundWindow() {
    QWidget* widget = WidgetOf(this);
    if (widget == nullptr) {
        return FALSE;
    }
    widget->raise();
    widget->activateWindow();
    return TRUE;
}

DWORD CWnd::GetStyle() const {
    const QWidget* widget = WidgetOf(this);
    if (widget == nullptr) {
        return 0;
    }
    DWORD style = platform::RecordedStyle(*widget);
    if (!widget->isHidden()) {
        style |= WS_VISIBLE;
    }
    if (!IsWindowEnabled()) {
        style |= WS_DISABLED;
    }
    return style;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
    QWidget* widget = WidgetOf(this);
    if (widget == nullptr) {
        return FALSE;
    }
    const DWORD before = GetStyle();
    const DWORD after = (before & ~remove) | add;
    platform::RecordStyle(*widget, after);
    if ((before ^ after) & WS_VISIBLE) {
        widget->setVisible((after & WS_VISIBLE) != 0);
    }
    if ((before ^ after) & WS_DISABLED) {
        widget->setEnabled((after & WS_DISABLED) == 0);
    }
    return TRUE;
}

void CWnd::SetWindowText(const char* text) {
    if (QWidget* widget = WidgetOf(this)) {
        platform::SetWidgetText(*widget, platform::UnicodeFromCp1251(text ? text : ""));
    }
}

void CWnd::GetWindowText(std::string& text) const {
    const QWidget* widget = WidgetOf(this);
    text = widget != nullptr ? platform::Cp1251FromUnicode(platform::WidgetText(*widget))
                             : std::string();
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->GetSafeHandle() : nullptr),
                redraw);
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon) {
    QWidget* widget = WidgetOf(this);
    if (widget == nullptr) {
        return nullptr;
    }
    HICON& slot = m_icons[bigIcon ? 1 : 0];
    const HICON previous = slot;
    slot = icon;
    widget->setWindowIcon(icon != nullptr ? icon->icon : QIcon());
    return previous;
}

void CWnd::GetWindowRect(RECT* rect) const {
    const QWidget* widget = WidgetOf(this);
    *rect = widget != nullptr ? platform::ToRect(ScreenRect(*widget)) : RECT{0, 0, 0, 0};
}

void CWnd::GetClientRect(RECT* rect) const {
    const QWidget* widget = WidgetOf(this);
    *rect = widget != nullptr ? RECT{0, 0, widget->width(), widget->height()} : RECT{0, 0, 0, 0};
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
    QWidget* widget = WidgetOf(this);
    if (widget == nullptr) {
        return;
    }
    const QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    const QRect workArea = screen->availableGeometry();
    QRect reference = workArea;
    const QWidget* owner = WidgetOf(alternateOwner ? alternateOwner : GetParent());
    if (owner != nullptr && owner->isVisible() && !owner->isMinimized()) {
        reference = ScreenRect(*owner);
    }
    QRect frame = ScreenRect(*widget);
    frame.moveCenter(reference.center());
    frame.moveLeft(std::clamp(frame.left(), workArea.left(),
                              std::max(workArea.left(), workArea.right() - frame.width() + 1)));
    frame.moveTop(std::clamp(frame.top(), workArea.top(),
                             std::max(workArea.top(), workArea.bottom() - frame.height() + 1)));
    widget->move(frame.topLeft());
}

BOOL CWnd::RedrawWindow(const RECT* rect, std::nullptr_t, UINT flags) {
    QWidget* widget = WidgetOf(this);
    if (widget == nullptr) {
        return FALSE;
    }
    const QRect area = rect != nullptr ? platform::ToQRect(*rect) : widget->rect();
    if (flags & RDW_UPDATENOW) {
        widget->repaint(area);
    } else {
        widget->update(area);
    }
    return TRUE;
}

BOOL CWnd::LockWindowUpdate() {
    QWidget* widget = WidgetOf(this);
    QPointer<QWidget>& locked = LockedWindow();
    if (widget == nullptr || (locked != nullptr && locked != widget)) {
        return FALSE;
    }
    widget->setUpdatesEnabled(false);
    locked = widget;
    return TRUE;
}

void CWnd::UnlockWindowUpdate() {
    QPointer<QWidget>& locked = LockedWindow();
    if (locked != nullptr) {
        locked->setUpdatesEnabled(true);
    }
    locked = nullptr;
}

CMenu* CWnd::GetSystemMenu(BOOL revert) {
    if (!(GetStyle() & WS_SYSMENU)) {
        return nullptr;
    }
    if (revert) {
        m_pSystemMenu.reset();
        return nullptr;
    }
    if (m_pSystemMenu == nullptr) {
        m_pSystemMenu = std::make_unique<CMenu>();
        m_pSystemMenu->AppendMenu(MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    }
    return m_pSystemMenu.get();
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
    return platform::ShowMessageBox(m_hWnd, text, caption, type);
}

BOOL CWnd::DestroyWindow() {
    QWidget* widget = WidgetOf(this);
    if (widget == nullptr) {
        return FALSE;
    }
    SendMessage(WM_DESTROY);
    ForgetMainWindow(this);
    m_pSystemMenu.reset();
    Detach();
    delete widget;
    m_controlObjects.clear();
    m_icons[0] = m_icons[1] = nullptr;
    return TRUE;
}
