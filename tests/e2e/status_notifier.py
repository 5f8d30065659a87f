"""A StatusNotifierWatcher, a minimal StatusNotifierHost and the queries the runs make of
them, on the session bus of DBUS_SESSION_BUS_ADDRESS.

    status_notifier.py watcher              owns org.kde.StatusNotifierWatcher until ended
    status_notifier.py host                 registers itself as a host until ended
    status_notifier.py host-registered      prints 1 when a host is registered, else 0
    status_notifier.py items                prints the registered items, one a line, each
                                            followed by the process id behind it
    status_notifier.py tooltip ITEM         prints the title of ITEM's tooltip
    status_notifier.py activate ITEM X Y    calls ITEM's Activate(X, Y)
    status_notifier.py save-icon ITEM FILE  writes ITEM's largest icon image as a PAM file

An item is named "service/path", as the watcher lists it. The queries print an error and
exit with 1 when the bus, the watcher or the item does not answer.
"""

import os
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

WATCHER_NAME = "org.kde.StatusNotifierWatcher"
WATCHER_PATH = "/StatusNotifierWatcher"
ITEM_INTERFACE = "org.kde.StatusNotifierItem"
ITEM_PATH = "/StatusNotifierItem"
PROPERTIES = "org.freedesktop.DBus.Properties"
PROTOCOL_VERSION = 0

# python-dbus lists methods and signals but not properties when it describes an object, and
# clients that read properties through a description of the interface need to see them.
WATCHER_DESCRIPTION = f"""<!DOCTYPE node PUBLIC
"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN"
"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd">
<node>
  <interface name="org.freedesktop.DBus.Introspectable">
    <method name="Introspect"><arg name="data" type="s" direction="out"/></method>
  </interface>
  <interface name="{PROPERTIES}">
    <method name="Get">
      <arg name="interface" type="s" direction="in"/>
      <arg name="name" type="s" direction="in"/>
      <arg name="value" type="v" direction="out"/>
    </method>
    <method name="GetAll">
      <arg name="interface" type="s" direction="in"/>
      <arg name="values" type="a{{sv}}" direction="out"/>
    </method>
  </interface>
  <interface name="{WATCHER_NAME}">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
    <signal name="StatusNotifierHostUnregistered"/>
  </interface>
</node>
"""


class Watcher(dbus.service.Object):
    """Keeps the registered items and hosts, each for as long as its bus name has an owner."""

    def __init__(self, bus):
        super().__init__(bus, WATCHER_PATH)
        self._items = []  # "service/path", in order of registration
        self._hosts = set()  # bus names
        bus.add_signal_receiver(
            self._on_name_owner_changed,
            signal_name="NameOwnerChanged",
            dbus_interface="org.freedesktop.DBus",
            bus_name="org.freedesktop.DBus",
        )

    @dbus.service.method(WATCHER_NAME, in_signature="s", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        # An item names either its bus name (its object at the usual path) or its object
        # path on the caller's connection.
        if service.startswith("/"):
            item = sender + service
        else:
            item = service + ITEM_PATH
        if item not in self._items:
            self._items.append(item)
            self.StatusNotifierItemRegistered(item)

    @dbus.service.method(WATCHER_NAME, in_signature="s", sender_keyword="sender")
    def RegisterStatusNotifierHost(self, service, sender=None):
        first = not self._hosts
        self._hosts.add(service if service and not service.startswith("/") else sender)
        if first:
            self.StatusNotifierHostRegistered()

    @dbus.service.signal(WATCHER_NAME, signature="s")
    def StatusNotifierItemRegistered(self, item):
        pass

    @dbus.service.signal(WATCHER_NAME, signature="s")
    def StatusNotifierItemUnregistered(self, item):
        pass

    @dbus.service.signal(WATCHER_NAME)
    def StatusNotifierHostRegistered(self):
        pass

    @dbus.service.signal(WATCHER_NAME)
    def StatusNotifierHostUnregistered(self):
        pass

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        values = self.GetAll(interface)
        if name not in values:
            raise dbus.exceptions.DBusException(
                f"no property {name}", name="org.freedesktop.DBus.Error.UnknownProperty"
            )
        return values[name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        if interface not in (WATCHER_NAME, ""):
            return dbus.Dictionary({}, signature="sv")
        return dbus.Dictionary(
            {
                "RegisteredStatusNotifierItems": dbus.Array(self._items, signature="s"),
                "IsStatusNotifierHostRegistered": dbus.Boolean(bool(self._hosts)),
                "ProtocolVersion": dbus.Int32(PROTOCOL_VERSION),
            },
            signature="sv",
        )

    @dbus.service.method(
        "org.freedesktop.DBus.Introspectable", in_signature="", out_signature="s"
    )
    def Introspect(self):
        return WATCHER_DESCRIPTION

    def _on_name_owner_changed(self, name, old_owner, new_owner):
        if new_owner:
            return
        for item in [item for item in self._items if item.split("/", 1)[0] == name]:
            self._items.remove(item)
            self.StatusNotifierItemUnregistered(item)
        if name in self._hosts:
            self._hosts.discard(name)
            if not self._hosts:
                self.StatusNotifierHostUnregistered()


def serve(setup):
    """Runs the main loop after setup(bus) until the process is ended. The names and objects
    that setup returns stay on the bus for as long as they are referenced."""
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    on_bus = setup(bus)
    GLib.MainLoop().run()
    return on_bus


def set_up_watcher(bus):
    name = dbus.service.BusName(WATCHER_NAME, bus, do_not_queue=True)
    return name, Watcher(bus)


def set_up_host(bus):
    host_name = f"org.kde.StatusNotifierHost-{os.getpid()}"
    name = dbus.service.BusName(host_name, bus, do_not_queue=True)
    bus.get_object(WATCHER_NAME, WATCHER_PATH).RegisterStatusNotifierHost(
        host_name, dbus_interface=WATCHER_NAME
    )
    return name


def watcher_property(name):
    watcher = dbus.SessionBus().get_object(WATCHER_NAME, WATCHER_PATH)
    return watcher.Get(WATCHER_NAME, name, dbus_interface=PROPERTIES)


def process_of(item):
    bus = dbus.SessionBus()
    daemon = bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus")
    service = item.partition("/")[0]
    return int(daemon.GetConnectionUnixProcessID(service, dbus_interface="org.freedesktop.DBus"))


def item_object(item):
    service, slash, path = item.partition("/")
    if not slash:
        raise SystemExit(f"status_notifier: {item!r} is not service/path")
    return dbus.SessionBus().get_object(service, "/" + path)


def save_icon(item, file_name):
    """Writes the largest of the item's icon images (ARGB32 in network byte order) as a PAM
    image with an alpha channel."""
    pixmaps = item_object(item).Get(ITEM_INTERFACE, "IconPixmap", dbus_interface=PROPERTIES)
    if not pixmaps:
        raise SystemExit(f"status_notifier: {item} has no icon image")
    width, height, argb = max(pixmaps, key=lambda pixmap: pixmap[0] * pixmap[1])
    argb = bytes(argb)
    if width <= 0 or height <= 0 or len(argb) != width * height * 4:
        raise SystemExit(f"status_notifier: {item} has a malformed icon image")
    rgba = bytearray(len(argb))
    rgba[0::4], rgba[1::4], rgba[2::4], rgba[3::4] = argb[1::4], argb[2::4], argb[3::4], argb[0::4]
    header = (
        f"P7\nWIDTH {width}\nHEIGHT {height}\nDEPTH 4\nMAXVAL 255\n"
        "TUPLTYPE RGB_ALPHA\nENDHDR\n"
    )
    with open(file_name, "wb") as image:
        image.write(header.encode("ascii") + bytes(rgba))


def main(argv):
    command, arguments = (argv[1], argv[2:]) if len(argv) > 1 else ("", [])
    try:
        if command == "watcher" and not arguments:
            serve(set_up_watcher)
        elif command == "host" and not arguments:
            serve(set_up_host)
        elif command == "host-registered" and not arguments:
            print(int(bool(watcher_property("IsStatusNotifierHostRegistered"))))
        elif command == "items" and not arguments:
            for item in watcher_property("RegisteredStatusNotifierItems"):
                print(item, process_of(item))
        elif command == "tooltip" and len(arguments) == 1:
            tooltip = item_object(arguments[0]).Get(
                ITEM_INTERFACE, "ToolTip", dbus_interface=PROPERTIES
            )
            print(tooltip[2])  # (icon name, icon images, title, text)
        elif command == "activate" and len(arguments) == 3:
            item_object(arguments[0]).Activate(
                dbus.Int32(int(arguments[1])),
                dbus.Int32(int(arguments[2])),
                dbus_interface=ITEM_INTERFACE,
            )
        elif command == "save-icon" and len(arguments) == 2:
            save_icon(*arguments)
        else:
            raise SystemExit(__doc__)
    except dbus.exceptions.DBusException as error:
        raise SystemExit(f"status_notifier: {command}: {error.get_dbus_message()}")


if __name__ == "__main__":
    main(sys.argv)
