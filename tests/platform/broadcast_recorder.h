// A window that records the desktop's broadcasts it hears: "TaskbarCreated", WM_SETTINGCHANGE
// and WM_ENDSESSION, each with its wParam.
#pragma once

#include <functional>
#include <vector>

#include "platform/registered_message.h"
#include "platform/shell.h"
#include "platform/wnd.h"

inline const UINT g_taskbarCreated = RegisterWindowMessage("TaskbarCreated");

class BroadcastRecorder : public CWnd {
public:
    struct Heard {
        UINT message;
        WPARAM wParam;
        bool operator==(const Heard&) const = default;
    };

    // A hidden window of its own: top-level, or a child of parent with WS_CHILD, or a
    // top-level owned by parent without.
    bool Create(DWORD style = WS_POPUP, HWND parent = nullptr) {
        return CreateEx(0, AfxRegisterWndClass(0), "", style, 0, 0, 10, 10, parent, nullptr);
    }

    std::vector<Heard> heard;
    std::function<void()> onEndSession;  // runs inside the handler

protected:
    LRESULT OnTaskbarCreated(WPARAM wParam, LPARAM) {
        heard.push_back({g_taskbarCreated, wParam});
        return 0;
    }
    void OnSettingChange(UINT flags, const char*) { heard.push_back({WM_SETTINGCHANGE, flags}); }
    void OnEndSession(BOOL ending) {
        heard.push_back({WM_ENDSESSION, WPARAM(ending)});
        if (onEndSession) {
            onEndSession();
        }
    }

    DECLARE_MESSAGE_MAP()
};
