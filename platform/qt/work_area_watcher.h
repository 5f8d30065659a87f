// WorkAreaWatcher: announces to the layer's top-level windows, with WM_SETTINGCHANGE and
// SPI_SETWORKAREA, that the work area (the primary screen's available geometry) has changed:
// when that geometry changes, or another screen becomes the primary one. Lives on the main
// thread, while the application object does.
#pragma once

#include <QMetaObject>
#include <QObject>

class QScreen;

namespace platform {

class WorkAreaWatcher final : public QObject {
public:
    WorkAreaWatcher();

private:
    void Watch(QScreen* primary);

    QMetaObject::Connection m_primaryGeometry;
};

}  // namespace platform
