#include "platform/qt/work_area_watcher.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/qt/broadcast.h"

namespace platform {

WorkAreaWatcher::WorkAreaWatcher() {
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this](QScreen* primary) {
        Watch(primary);
        AnnounceWorkAreaChange();
    });
    Watch(QGuiApplication::primaryScreen());
}

void WorkAreaWatcher::Watch(QScreen* primary) {
    disconnect(m_primaryGeometry);
    if (primary != nullptr) {
        m_primaryGeometry = connect(primary, &QScreen::availableGeometryChanged, this,
                                    [] { AnnounceWorkAreaChange(); });
    }
}

}  // namespace platform
