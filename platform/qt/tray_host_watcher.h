// TrayHostWatcher: announces to the layer's top-level windows, with the registered message
// "TaskbarCreated", that a tray host has appeared. It hears both tray protocols in use:
//   - a StatusNotifierWatcher taking its name on the session bus (a host of StatusNotifierItems
//     has started, or restarted);
//   - on X11, a new owner of a screen's system tray selection (_NET_SYSTEM_TRAY_S<screen>)
//     announcing itself with the MANAGER client message on that screen's root window.
// Hears nothing of a protocol whose bus or display the application does not have. Lives on
// the main thread, while the application object does.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QDBusServiceWatcher>
#include <QObject>
#include <cstdint>
#include <vector>

namespace platform {

class TrayHostWatcher final : public QObject, public QAbstractNativeEventFilter {
public:
    TrayHostWatcher();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // A screen's root window and the atom of its system tray selection.
    struct TraySelection {
        uint32_t root;
        uint32_t selection;
    };

    void WatchX11TraySelections();
    bool IsTraySelection(uint32_t root, uint32_t selection) const;

    QDBusServiceWatcher m_statusNotifierWatcher;
    uint32_t m_managerAtom = 0;
    std::vector<TraySelection> m_traySelections;
};

}  // namespace platform
