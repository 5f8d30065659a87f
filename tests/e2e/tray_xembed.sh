#!/usr/bin/env bash
# tray_xembed.sh EDITOR DEMO_TOOL OUTPUT: the real-window run with an XEmbed system tray
# (trayer). The icon is the editor's window that trayer embeds; it is clicked on its geometry
# with real X input, and "back after a restart" means that a new trayer embeds it again.
source "$(dirname "$0")/lib.sh"

tray_pid=

prepare_tray_host() {
    require_tool trayer trayer
}

tray_taken() {
    [ "$("$python" "$e2e_folder/x_windows.py" tray-owner)" != 0 ]
}

tray_free() {
    ! tray_taken
}

start_tray_host() {
    trayer --edge bottom --align right --widthtype request --height 32 --SetDockType false \
        --SetPartialStrut false >>"$logs/trayer.log" 2>&1 &
    tray_pid=$!
    remember "$tray_pid"
    wait_until 20 "trayer to take the system tray" tray_taken
}

stop_tray_host() {
    kill -TERM "$tray_pid"
    wait_until_gone "$tray_pid" 10 || fail "trayer still runs 10 s after SIGTERM"
    wait_until 10 "the system tray to be free" tray_free
}

# "WINDOW X Y WIDTH HEIGHT": the editor's window embedded in trayer, in root coordinates.
icon_geometry() {
    only_line "$("$python" "$e2e_folder/x_windows.py" embedded "$tray_pid" "$editor_pid")"
}

wait_for_icon() {
    wait_until 30 "the editor's icon embedded in trayer" icon_geometry >/dev/null
}

click_icon() {
    local window x y width height
    read -r window x y width height < <(icon_geometry) || fail "no icon to click"
    xdotool mousemove --sync $((x + width / 2)) $((y + height / 2)) click 1
    xdotool mousemove 0 0  # away, so that no tooltip covers the next pictures
}

# The bottom right corner of the screen, where trayer sits.
save_tray_picture() {
    local corner=200x60+$((screen_width - 200))+$((screen_height - 60))
    import -window root -crop "$corner" +repage "$screenshots/$1.png" ||
        fail "no picture of the tray"
}

run_tray_scenario xembed "$@"
