// NotificationAreaService: what Shell_NotifyIcon talks to. In place is the desktop's (the
// toolkit's tray icons), or a test's (see test_seams.h) that answers from a script.
#pragma once

#include "platform/shell.h"

class NotificationAreaService {
public:
    virtual ~NotificationAreaService() = default;
    // NIM_ADD, NIM_MODIFY or NIM_DELETE of the icon (data.hWnd, data.uID); TRUE when the
    // notification area accepts.
    virtual BOOL Notify(DWORD message, const NOTIFYICONDATA& data) = 0;

    static NotificationAreaService& Current();
    // Puts service in place of the one in use (null: the desktop's) and returns that one.
    static NotificationAreaService* Replace(NotificationAreaService* service);
};
