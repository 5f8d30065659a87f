#include "platform/test_seams.h"

#include <QCoreApplication>
#include <QEvent>

#include "platform/messages.h"
#include "platform/qt/broadcast.h"
#include "platform/win_app.h"
#include "platform/wnd.h"

namespace test_seams {
namespace {

int DefaultAnswer(UINT type) {
    if ((type & MB_TYPEMASK) != MB_YESNO) {
        return IDOK;
    }
    return (type & MB_DEFMASK) == MB_DEFBUTTON2 ? IDNO : IDYES;
}

// Handles what the desktop has just posted (PostMessage queues calls on the event loop).
void DeliverPosted() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

}  // namespace

ScriptedMessageBoxes::ScriptedMessageBoxes() : m_previous(MessageBoxService::Replace(this)) {}

ScriptedMessageBoxes::~ScriptedMessageBoxes() {
    MessageBoxService::Replace(m_previous);
}

void ScriptedMessageBoxes::QueueAnswers(std::initializer_list<int> answers) {
    m_answers.insert(m_answers.end(), answers);
}

int ScriptedMessageBoxes::Show(const MessageBoxRequest& request) {
    m_shown.push_back(request);
    if (m_answers.empty()) {
        return DefaultAnswer(request.type);
    }
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

ScriptedFolderPicker::ScriptedFolderPicker() : m_previous(FolderPickerService::Replace(this)) {}

ScriptedFolderPicker::~ScriptedFolderPicker() {
    FolderPickerService::Replace(m_previous);
}

void ScriptedFolderPicker::QueueAnswers(std::initializer_list<std::optional<std::string>> answers) {
    m_answers.insert(m_answers.end(), answers);
}

std::optional<std::string> ScriptedFolderPicker::Pick(const FolderPickerRequest& request) {
    m_shown.push_back(request);
    if (m_answers.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> answer = std::move(m_answers.front());
    m_answers.pop_front();
    return answer;
}

RecordedBeeps::RecordedBeeps() : m_previous(SoundService::Replace(this)) {}

RecordedBeeps::~RecordedBeeps() {
    SoundService::Replace(m_previous);
}

void RecordedBeeps::Beep(UINT type) {
    m_sounds.push_back(type);
}

ScriptedNotificationArea::ScriptedNotificationArea()
    : m_previous(NotificationAreaService::Replace(this)) {}

ScriptedNotificationArea::~ScriptedNotificationArea() {
    NotificationAreaService::Replace(m_previous);
}

void ScriptedNotificationArea::QueueAnswers(std::initializer_list<BOOL> answers) {
    m_answers.insert(m_answers.end(), answers);
}

BOOL ScriptedNotificationArea::Notify(DWORD message, const NOTIFYICONDATA& data) {
    m_calls.push_back({message, data});
    BOOL accepted = TRUE;
    if (!m_answers.empty()) {
        accepted = m_answers.front();
        m_answers.pop_front();
    }
    if (accepted && message == NIM_ADD) {
        m_icon = data;
    } else if (accepted && message == NIM_DELETE) {
        m_icon.reset();
    }
    return accepted;
}

bool ScriptedNotificationArea::Click(UINT mouseMessage) {
    CWnd* owner = m_icon.has_value() ? CWnd::FromHandle(m_icon->hWnd) : nullptr;
    if (owner == nullptr) {
        return false;
    }
    owner->PostMessage(m_icon->uCallbackMessage, m_icon->uID, LPARAM(mouseMessage));
    DeliverPosted();
    return true;
}

void ScriptedNotificationArea::RestartShell() {
    m_icon.reset();
    platform::AnnounceTaskbarCreated();
    DeliverPosted();
}

void ScriptedNotificationArea::ChangeWorkArea() {
    platform::AnnounceWorkAreaChange();
    DeliverPosted();
}

ScriptedDesktop::ScriptedDesktop() : m_previous(DesktopShellService::Replace(this)) {}

ScriptedDesktop::~ScriptedDesktop() {
    DesktopShellService::Replace(m_previous);
}

void ScriptedDesktop::SetTaskbar(UINT edge, const RECT& rect) {
    m_taskbar = APPBARDATA{};
    m_taskbar->uEdge = edge;
    m_taskbar->rc = rect;
}

bool ScriptedDesktop::TaskbarPosition(APPBARDATA& bar) {
    if (!m_taskbar.has_value()) {
        return false;
    }
    bar.uEdge = m_taskbar->uEdge;
    bar.rc = m_taskbar->rc;
    return true;
}

void ScriptedDesktop::DrawZoom(HWND window, const RECT& from, const RECT& to) {
    m_zooms.push_back({window, from, to});
}

int WaitCursorBalance() {
    const CWinApp* app = AfxGetApp();
    return app != nullptr ? app->WaitCursorDepth() : 0;
}

}  // namespace test_seams
