// TrayHostWatcher: announces to the layer's top-level windows, with the registered message
// "TaskbarCreated", that a tray host has appeared and takes icons now. It hears both tray
// protocols in use:
//   - a StatusNotifierHost registering with the StatusNotifierWatcher on the session bus (the
//     watcher's StatusNotifierHostRegistered signal). A watcher that has just (re)started takes
//     no icons until a host registers with it, so its arrival alone is not announced: an icon
//     added then would be refused, and the program would not try again.
//   - on X11, a new owner of a screen's system tray selection (_NET_SYSTEM_TRAY_S<screen>)
//     announcing itself with the MANAGER client message on that screen's root window.
// Hears nothing of a protocol whose bus or display the application does not have. Lives on
// the main thread, while the application object does.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QTimer>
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

    void WatchStatusNotifierHosts();

    // A D-Bus signal reaches only a slot: a host's registration starts this single-shot timer,
    // whose timeout, at the next turn of the event loop, makes the announcement.
    QTimer m_hostRegistered;
    uint32_t m_managerAtom = 0;
    std::vector<TraySelection> m_traySelections;
};

}  // namespace platform
