#include "platform/qt/tray_host_watcher.h"

#include <xcb/xcb.h>

#include <QDBusConnection>
#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/qt/broadcast.h"

namespace platform {
namespace {

constexpr char kWatcherPath[] = "/StatusNotifierWatcher";
constexpr char kWatcherInterface[] = "org.kde.StatusNotifierWatcher";
constexpr char kHostRegistered[] = "StatusNotifierHostRegistered";
constexpr char kManager[] = "MANAGER";
constexpr char kTraySelectionPrefix[] = "_NET_SYSTEM_TRAY_S";
// A client message that a client sent (not the server) has this bit in its response type.
constexpr uint8_t kSentEventBit = 0x80;

template <class Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t InternAtom(xcb_connection_t* connection, const std::string& name) {
    const ReplyPointer<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 0, uint16_t(name.size()), name.data()),
                              nullptr),
        &std::free);
    return reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The MANAGER announcement is sent to the root window with StructureNotifyMask: the toolkit's
// connection selects that on the root already; add it, keeping the toolkit's other bits, where
// it does not.
void HearStructureNotify(xcb_connection_t* connection, xcb_window_t root) {
    const ReplyPointer<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, root),
                                        nullptr),
        &std::free);
    if (attributes == nullptr ||
        (attributes->your_event_mask & XCB_EVENT_MASK_STRUCTURE_NOTIFY) != 0) {
        return;
    }
    const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}

}  // namespace

TrayHostWatcher::TrayHostWatcher() {
    WatchStatusNotifierHosts();
    WatchX11TraySelections();
}

void TrayHostWatcher::WatchStatusNotifierHosts() {
    m_hostRegistered.setSingleShot(true);
    m_hostRegistered.setInterval(0);
    connect(&m_hostRegistered, &QTimer::timeout, this, [] { AnnounceTaskbarCreated(); });
    // From whichever watcher owns the name now or later.
    QDBusConnection::sessionBus().connect(QString(), kWatcherPath, kWatcherInterface,
                                          kHostRegistered, &m_hostRegistered, SLOT(start()));
}

void TrayHostWatcher::WatchX11TraySelections() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return;
    }
    m_managerAtom = InternAtom(connection, kManager);
    int screen = 0;
    for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection)); roots.rem != 0;
         xcb_screen_next(&roots), ++screen) {
        const xcb_window_t root = roots.data->root;
        HearStructureNotify(connection, root);
        m_traySelections.push_back(
            {root, InternAtom(connection, kTraySelectionPrefix + std::to_string(screen))});
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool TrayHostWatcher::IsTraySelection(uint32_t root, uint32_t selection) const {
    return std::any_of(m_traySelections.begin(), m_traySelections.end(),
                       [root, selection](const TraySelection& traySelection) {
                           return traySelection.root == root &&
                                  traySelection.selection == selection;
                       });
}

bool TrayHostWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~kSentEventBit) != XCB_CLIENT_MESSAGE) {
        return false;
    }
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    // data32[1] is the selection that got a new owner (data32[0] the time, [2] the owner).
    if (client->format == 32 && client->type == m_managerAtom &&
        IsTraySelection(client->window, client->data.data32[1])) {
        AnnounceTaskbarCreated();
    }
    return false;  // the toolkit's own tray icons want the announcement too
}

}  // namespace platform
