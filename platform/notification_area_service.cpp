#include "platform/notification_area_service.h"

#include "platform/qt/desktop_notification_area.h"

namespace {

NotificationAreaService*& ServiceInPlace() {
    static NotificationAreaService* current = &platform::DesktopNotificationArea::Instance();
    return current;
}

}  // namespace

NotificationAreaService& NotificationAreaService::Current() {
    return *ServiceInPlace();
}

NotificationAreaService* NotificationAreaService::Replace(NotificationAreaService* service) {
    NotificationAreaService* previous = ServiceInPlace();
    ServiceInPlace() =
        service != nullptr ? service : &platform::DesktopNotificationArea::Instance();
    return previous;
}
