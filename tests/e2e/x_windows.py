"""What the runs ask of the X server of DISPLAY beyond what xdotool does.

    x_windows.py close WINDOW             asks WINDOW to close (WM_DELETE_WINDOW), as a window
                                          manager does for its close button
    x_windows.py tray-owner               prints the window that holds the system tray
                                          selection of the default screen, 0 for none
    x_windows.py embedded HOST_PID PID    prints "WINDOW X Y WIDTH HEIGHT" (root coordinates)
                                          for each viewable window of process PID embedded in
                                          a top-level window of process HOST_PID
    x_windows.py maps-during COMMAND...   runs COMMAND (its output going to standard error),
                                          prints each top-level window mapped while it runs,
                                          and exits with its exit status

Processes are known by their windows' _NET_WM_PID.
"""

import subprocess
import sys

from Xlib import X, display
from Xlib.error import BadWindow
from Xlib.protocol import event


def close(screen_display, window_id):
    window = screen_display.create_resource_object("window", window_id)
    protocols = screen_display.intern_atom("WM_PROTOCOLS")
    delete = screen_display.intern_atom("WM_DELETE_WINDOW")
    message = event.ClientMessage(
        window=window,
        client_type=protocols,
        data=(32, [delete, X.CurrentTime, 0, 0, 0]),
    )
    window.send_event(message, event_mask=X.NoEventMask)
    screen_display.flush()


def tray_owner(screen_display):
    screen_number = screen_display.get_default_screen()
    selection = screen_display.intern_atom(f"_NET_SYSTEM_TRAY_S{screen_number}")
    owner = screen_display.get_selection_owner(selection)
    return owner.id if owner else 0


def process_of(screen_display, window):
    pid = window.get_full_property(screen_display.intern_atom("_NET_WM_PID"), X.AnyPropertyType)
    return pid.value[0] if pid and len(pid.value) == 1 else None


def descendants(window):
    for child in window.query_tree().children:
        yield child
        yield from descendants(child)


def embedded(screen_display, host_pid, pid):
    root = screen_display.screen().root
    found = []
    for top in root.query_tree().children:
        try:
            if process_of(screen_display, top) != host_pid:
                continue
            for window in descendants(top):
                if (
                    process_of(screen_display, window) == pid
                    and window.get_attributes().map_state == X.IsViewable
                ):
                    geometry = window.get_geometry()
                    origin = root.translate_coords(window, 0, 0)
                    found.append((window.id, origin.x, origin.y, geometry.width, geometry.height))
        except BadWindow:
            continue  # went away while being looked at
    return found


def maps_during(screen_display, command):
    root = screen_display.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    screen_display.sync()
    status = subprocess.call(command, stdout=sys.stderr)
    screen_display.sync()
    mapped = []
    while screen_display.pending_events():
        notice = screen_display.next_event()
        if notice.type == X.MapNotify:
            mapped.append(notice.window.id)
    return status, mapped


def main(argv):
    command, arguments = (argv[1], argv[2:]) if len(argv) > 1 else ("", [])
    screen_display = display.Display()
    if command == "close" and len(arguments) == 1:
        close(screen_display, int(arguments[0], 0))
    elif command == "tray-owner" and not arguments:
        print(tray_owner(screen_display))
    elif command == "embedded" and len(arguments) == 2:
        for window in embedded(screen_display, int(arguments[0]), int(arguments[1])):
            print(*window)
    elif command == "maps-during" and arguments:
        status, mapped = maps_during(screen_display, arguments)
        for window in mapped:
            print(window)
        sys.exit(status)
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
