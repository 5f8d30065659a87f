#!/usr/bin/env bash
# tray_sni.sh EDITOR DEMO_TOOL OUTPUT: the real-window run with a StatusNotifier tray: a
# session bus of the run's own, a watcher and a minimal host (status_notifier.py). The icon is
# the editor's item at the watcher; a click is the host's Activate call, and "back after a
# restart" means that the item is registered again with a new watcher.
source "$(dirname "$0")/lib.sh"

watcher_pid=
host_pid=

notifier() {
    "$python" "$e2e_folder/status_notifier.py" "$@"
}

# Started in the background as the process itself, so that its pid is the one to kill.
background_notifier() {
    local role=$1
    exec "$python" "$e2e_folder/status_notifier.py" "$role" >>"$logs/$role.log" 2>&1
}

prepare_tray_host() {
    require_tool dbus-daemon dbus-daemon
    require_python_module dbus python3-dbus
    require_python_module gi.repository.GLib python3-gi
    dbus-daemon --session --nofork --address="unix:path=$work/session-bus" \
        >>"$logs/dbus-daemon.log" 2>&1 &
    remember $!
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/session-bus
    wait_until 10 "the session bus" test -S "$work/session-bus"
}

host_registered() {
    [ "$(notifier host-registered 2>/dev/null)" = 1 ]
}

watcher_present() {
    notifier items >/dev/null 2>&1
}

watcher_gone() {
    ! watcher_present
}

start_tray_host() {
    background_notifier watcher &
    watcher_pid=$!
    remember "$watcher_pid"
    wait_until 20 "the watcher on the bus" watcher_present
    background_notifier host &
    host_pid=$!
    remember "$host_pid"
    wait_until 20 "the host's registration" host_registered
}

stop_tray_host() {
    kill -TERM "$host_pid" "$watcher_pid"
    wait_until_gone "$host_pid" 10 || fail "the host still runs 10 s after SIGTERM"
    wait_until_gone "$watcher_pid" 10 || fail "the watcher still runs 10 s after SIGTERM"
    wait_until 10 "the watcher's name to leave the bus" watcher_gone
}

# The editor's item at the watcher, when it has exactly one.
editor_item() {
    local item pid items=()
    while read -r item pid; do
        [ "$pid" != "$editor_pid" ] || items+=("$item")
    done < <(notifier items 2>/dev/null)
    [ "${#items[@]}" -eq 1 ] && echo "${items[0]}"
}

wait_for_icon() {
    wait_until 30 "the editor's item at the watcher" editor_item >/dev/null
    local tip
    tip=$(notifier tooltip "$(editor_item)") || fail "the item has no tooltip"
    [ "$tip" = "$window_title" ] || fail "the item's tooltip is \"$tip\", not \"$window_title\""
}

# As a panel in the screen's bottom right corner would call it.
click_icon() {
    notifier activate "$(editor_item)" $((screen_width - 20)) $((screen_height - 16)) ||
        fail "the item's Activate call failed"
}

# The item's icon image as the host gets it, and the items the watcher lists.
save_tray_picture() {
    notifier save-icon "$(editor_item)" "$work/icon.pam" || fail "the item has no icon image"
    convert "$work/icon.pam" "$screenshots/$1.png" || fail "the icon image does not convert"
    notifier items >"$screenshots/$1.txt"
}

run_tray_scenario sni "$@"
