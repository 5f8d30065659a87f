// DesktopNotificationArea: the desktop's notification area, one QSystemTrayIcon per icon
// (owner window, id). The icons belong to the application object and go with it.
#pragma once

#include <QPointer>
#include <QRect>
#include <QSystemTrayIcon>
#include <map>
#include <utility>

#include "platform/notification_area_service.h"

namespace platform {

class DesktopNotificationArea final : public NotificationAreaService {
public:
    static DesktopNotificationArea& Instance();

    BOOL Notify(DWORD message, const NOTIFYICONDATA& data) override;

    // Where the desktop shows an icon of ours on screen; empty when it shows none or does not
    // say (a StatusNotifierItem host usually does not).
    QRect IconGeometry() const;

private:
    using IconKey = std::pair<HWND, UINT>;

    BOOL Add(const NOTIFYICONDATA& data);
    BOOL Delete(const NOTIFYICONDATA& data);

    std::map<IconKey, QPointer<QSystemTrayIcon>> m_icons;
};

}  // namespace platform
