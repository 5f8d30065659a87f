// Seams for tests: stand-ins for what meets a person or the desktop, taken over in-process
// while an object below lives. Each puts itself in place of the desktop's service when
// constructed and puts back what was there when destroyed; production code does not know the
// difference.
#pragma once

#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/beep.h"
#include "platform/desktop_shell_service.h"
#include "platform/folder_dialog.h"
#include "platform/message_box.h"
#include "platform/notification_area_service.h"

namespace test_seams {

// Message boxes answered from a queue, without showing anything. Every box asked for is
// recorded. With the queue empty a box gets its default button's answer (IDOK; IDYES, or IDNO
// with MB_DEFBUTTON2).
class ScriptedMessageBoxes final : public MessageBoxService {
public:
    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes() override;
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    void QueueAnswers(std::initializer_list<int> answers);
    const std::vector<MessageBoxRequest>& Shown() const { return m_shown; }

    int Show(const MessageBoxRequest& request) override;

private:
    MessageBoxService* m_previous;
    std::deque<int> m_answers;
    std::vector<MessageBoxRequest> m_shown;
};

// Folder dialogs answered from a queue, without showing anything: each answer is the folder
// chosen, or nullopt for none; with the queue empty, none is chosen. Every dialog asked for is
// recorded.
class ScriptedFolderPicker final : public FolderPickerService {
public:
    ScriptedFolderPicker();
    ~ScriptedFolderPicker() override;
    ScriptedFolderPicker(const ScriptedFolderPicker&) = delete;
    ScriptedFolderPicker& operator=(const ScriptedFolderPicker&) = delete;

    void QueueAnswers(std::initializer_list<std::optional<std::string>> answers);
    const std::vector<FolderPickerRequest>& Shown() const { return m_shown; }

    std::optional<std::string> Pick(const FolderPickerRequest& request) override;

private:
    FolderPickerService* m_previous;
    std::deque<std::optional<std::string>> m_answers;
    std::vector<FolderPickerRequest> m_shown;
};

// Beeps recorded by their sound (MessageBeep's argument), silently.
class RecordedBeeps final : public SoundService {
public:
    RecordedBeeps();
    ~RecordedBeeps() override;
    RecordedBeeps(const RecordedBeeps&) = delete;
    RecordedBeeps& operator=(const RecordedBeeps&) = delete;

    const std::vector<UINT>& Sounds() const { return m_sounds; }

    void Beep(UINT type) override;

private:
    SoundService* m_previous;
    std::vector<UINT> m_sounds;
};

// A notification area that answers from a script and records every Shell_NotifyIcon call.
// With the queue empty it accepts. It keeps the icon that it last accepted to add (until it
// accepts to delete it), which Click clicks; NIM_ADD of an icon that is there is accepted like
// any other (a re-register). The desktop's doings are delivered before the methods return:
// what they post is handled at once, with any other queued calls.
class ScriptedNotificationArea final : public NotificationAreaService {
public:
    struct Call {
        DWORD message;
        NOTIFYICONDATA data;  // the record as it was passed
    };

    ScriptedNotificationArea();
    ~ScriptedNotificationArea() override;
    ScriptedNotificationArea(const ScriptedNotificationArea&) = delete;
    ScriptedNotificationArea& operator=(const ScriptedNotificationArea&) = delete;

    // The answers to the next calls, in order: TRUE accepts, FALSE refuses.
    void QueueAnswers(std::initializer_list<BOOL> answers);
    const std::vector<Call>& Calls() const { return m_calls; }
    // Whether an icon is there, as the desktop sees it.
    bool HasIcon() const { return m_icon.has_value(); }

    // Clicks the icon: posts its callback message to its owner with its id in wParam and
    // mouseMessage (WM_LBUTTONUP, WM_RBUTTONUP, ...) in lParam. False without an icon.
    bool Click(UINT mouseMessage);
    // The tray restarts, without the icon: "TaskbarCreated" to every top-level window.
    void RestartShell();
    // The work area changes: WM_SETTINGCHANGE with SPI_SETWORKAREA to every top-level window.
    void ChangeWorkArea();

    BOOL Notify(DWORD message, const NOTIFYICONDATA& data) override;

private:
    NotificationAreaService* m_previous;
    std::deque<BOOL> m_answers;
    std::vector<Call> m_calls;
    std::optional<NOTIFYICONDATA> m_icon;
};

// A desktop with a scripted animation setting (off to begin with), work area (0, 0, 1024,
// 768 to begin with) and application bar (none to begin with), that records the zooms asked
// for instead of drawing them.
class ScriptedDesktop final : public DesktopShellService {
public:
    struct Zoom {
        HWND window;
        RECT from;
        RECT to;
    };

    ScriptedDesktop();
    ~ScriptedDesktop() override;
    ScriptedDesktop(const ScriptedDesktop&) = delete;
    ScriptedDesktop& operator=(const ScriptedDesktop&) = delete;

    void SetWindowAnimation(bool on) { m_bAnimation = on; }
    void SetWorkArea(const RECT& workArea) { m_workArea = workArea; }
    // The application bar's answer: a taskbar at edge (ABE_*) with this rectangle.
    void SetTaskbar(UINT edge, const RECT& rect);
    const std::vector<Zoom>& Zooms() const { return m_zooms; }

    bool WindowAnimation() override { return m_bAnimation; }
    RECT WorkArea() override { return m_workArea; }
    bool TaskbarPosition(APPBARDATA& bar) override;
    void DrawZoom(HWND window, const RECT& from, const RECT& to) override;

private:
    DesktopShellService* m_previous;
    bool m_bAnimation = false;
    RECT m_workArea = {0, 0, 1024, 768};
    std::optional<APPBARDATA> m_taskbar;
    std::vector<Zoom> m_zooms;
};

// How many BeginWaitCursor calls of the application object wait for their EndWaitCursor;
// 0 without an application object.
int WaitCursorBalance();

}  // namespace test_seams
