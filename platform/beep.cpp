#include "platform/beep.h"

#include <QApplication>

namespace {

class DesktopSound final : public SoundService {
public:
    void Beep(UINT) override { QApplication::beep(); }
};

SoundService& Desktop() {
    static DesktopSound desktop;
    return desktop;
}

SoundService*& ServiceInPlace() {
    static SoundService* current = &Desktop();
    return current;
}

}  // namespace

SoundService& SoundService::Current() {
    return *ServiceInPlace();
}

SoundService* SoundService::Replace(SoundService* service) {
    SoundService* previous = ServiceInPlace();
    ServiceInPlace() = service != nullptr ? service : &Desktop();
    return previous;
}

BOOL MessageBeep(UINT type) {
    SoundService::Current().Beep(type);
    return TRUE;
}
