#include "platform/desktop_shell_service.h"

#include "platform/qt/desktop_shell.h"

namespace {

DesktopShellService& Desktop() {
    static platform::DesktopShell desktop;
    return desktop;
}

DesktopShellService*& ServiceInPlace() {
    static DesktopShellService* current = &Desktop();
    return current;
}

}  // namespace

DesktopShellService& DesktopShellService::Current() {
    return *ServiceInPlace();
}

DesktopShellService* DesktopShellService::Replace(DesktopShellService* service) {
    DesktopShellService* previous = ServiceInPlace();
    ServiceInPlace() = service != nullptr ? service : &Desktop();
    return previous;
}
