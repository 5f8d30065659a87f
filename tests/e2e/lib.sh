# Shared by the real-window runs (sourced, not run): the real editor on a fresh demo database,
# under a virtual X server of its own, driven with real X input.
#
# begin_run RUN EDITOR DEMO_TOOL OUTPUT prepares a run: RUN names it in messages and file
# names; the screenshots go to OUTPUT/screenshots/RUN, the logs to OUTPUT/logs/RUN.
#
# The tray runs go through the whole tray story: the window appears with its icon, a second
# copy ends at once, the close request hides the window, a click on the icon brings it back,
# the icon comes back after the tray host is restarted, and the system menu's Exit ends the
# program, which writes the Link table's header. Their script sources this file, defines the
# tray host's part:
#   prepare_tray_host      once, before anything starts: what every host of the run needs
#   start_tray_host        starts the host; returns once it is ready for icons
#   stop_tray_host         kills the host; returns once it is gone
#   wait_for_icon          returns once the editor's icon is in the tray (fails on timeout)
#   click_icon             clicks the icon with the left button
#   save_tray_picture NAME saves a picture of the tray as $screenshots/NAME.png
# and then calls run_tray_scenario RUN EDITOR DEMO_TOOL OUTPUT.
#
# Everything runs with a temporary HOME, XDG folders and runtime folder, so nothing reaches
# the user's folders; every process started is killed on the way out, and every wait has a
# deadline. Exit status: 0 passed, 1 failed, 77 skipped (no Xvfb or no xdotool).

set -euo pipefail

e2e_folder=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly e2e_folder
# Debian's interpreter: the one that sees python3-dbus, python3-gi and python3-xlib (a python3
# earlier on PATH, such as one of a version manager, may not).
readonly python=/usr/bin/python3
readonly skipped=77
readonly window_title='NorvexDB Editor'
readonly screen_width=1280 screen_height=1024
readonly link_table=DB/M_Link_10.dbf

run_name=
editor=
demo_tool=
work=
database=
screenshots=
logs=
editor_pid=
today_at_start=
started_pids=()
started_at=$SECONDS

say() {
    echo "[$run_name $((SECONDS - started_at))s] $*"
}

fail() {
    echo "[$run_name] FAIL: $*" >&2
    if [ -n "$logs" ] && [ -s "$logs/editor.log" ]; then
        echo "--- the editor's output (last lines) ---" >&2
        tail -n 40 "$logs/editor.log" >&2
    fi
    exit 1
}

# require_tool COMMAND PACKAGE [skip]: fails (or skips the run) when COMMAND is missing.
require_tool() {
    command -v "$1" >/dev/null && return
    if [ "${3:-}" = skip ]; then
        echo "[$run_name] skipped: $1 is missing (Debian package $2)"
        exit "$skipped"
    fi
    fail "$1 is missing (Debian package $2)"
}

require_python_module() {
    "$python" -c "import $1" 2>/dev/null || fail "python3 module $1 is missing (Debian package $2)"
}

# remember PID: the process is killed when the run ends.
remember() {
    started_pids+=("$1")
}

kill_started() {
    local pid
    for pid in "${started_pids[@]}"; do
        kill -TERM "$pid" 2>/dev/null || true
    done
    for pid in "${started_pids[@]}"; do
        if ! wait_until_gone "$pid" 5; then
            kill -KILL "$pid" 2>/dev/null || true
        fi
        wait "$pid" 2>/dev/null || true
    done
}

finish() {
    kill_started
    [ -z "$work" ] || rm -rf "$work"
}

# wait_until SECONDS WHAT COMMAND...: polls COMMAND until it succeeds; fails naming WHAT when
# SECONDS pass first.
wait_until() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "waited ${seconds}s in vain for $what"
        sleep 0.1
    done
}

# A child that has ended but was not waited for yet counts as gone.
running() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [ "${stat%% *}" != Z ]
}

# wait_until_gone PID SECONDS: false when the process still runs after SECONDS.
wait_until_gone() {
    local deadline=$((SECONDS + $2))
    while running "$1"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

screenshot() {
    local name=$1 window=${2:-root}
    import -window "$window" "$screenshots/$name.png" || fail "no screenshot $name"
}

prepare_environment() {
    work=$(mktemp -d)
    database=$work/database
    mkdir -p "$database" "$work/home" "$work/runtime" "$screenshots" "$logs"
    chmod 700 "$work/runtime"
    export HOME=$work/home
    export XDG_RUNTIME_DIR=$work/runtime
    export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache
    export XDG_DATA_HOME=$HOME/.local/share XDG_STATE_HOME=$HOME/.local/state
    export QT_QPA_PLATFORM=xcb NO_AT_BRIDGE=1
    # For a build with the leak checker: the toolkit's own leak is not the program's.
    export LSAN_OPTIONS=suppressions=$e2e_folder/qt_leaks.supp
    # No desktop: the toolkits choose their plain behaviour, whatever session runs the tests.
    unset WAYLAND_DISPLAY XDG_CURRENT_DESKTOP DESKTOP_SESSION QT_QPA_PLATFORMTHEME \
        SESSION_MANAGER XDG_SESSION_TYPE
    # The run's own session bus, or none: never the session's.
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-session-bus
}

# Xvfb picks the first free display itself; when another X server comes or goes at the same
# moment it can end up on a display that answers no client, so each attempt must answer
# before the run goes on. The server does not reset when its last client goes (-noreset): a
# run that ends the editor and starts it again would otherwise race the reset.
start_x_server() {
    local attempt
    for attempt in 1 2 3; do
        if try_x_server; then
            say "virtual X server on $DISPLAY"
            return
        fi
        say "virtual X server attempt $attempt answered no client; trying again"
    done
    fail "no virtual X server answered (see $logs/xvfb.log)"
}

try_x_server() {
    local pid deadline=$((SECONDS + 20))
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp -noreset \
        3>"$work/display" >>"$logs/xvfb.log" 2>&1 &
    pid=$!
    remember "$pid"
    until [ -s "$work/display" ]; do
        running "$pid" && [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
    until xdotool getdisplaygeometry >/dev/null 2>&1; do
        if ! running "$pid" || [ "$SECONDS" -ge "$deadline" ]; then
            kill -TERM "$pid" 2>/dev/null || true
            return 1
        fi
        sleep 0.1
    done
}

# A fresh demo database whose Link table was last updated on 1 January 2000, so that the
# program's write-back at exit shows.
prepare_database() {
    "$demo_tool" "$database" >"$logs/demo.log" 2>&1 || fail "the demo tool failed"
    [ -f "$database/$link_table" ] || fail "the demo database has no $link_table"
    printf '\x64\x01\x01' | dd of="$database/$link_table" bs=1 seek=1 conv=notrunc status=none
}

start_editor() {
    (cd "$database" && exec "$editor") >>"$logs/editor.log" 2>&1 &
    editor_pid=$!
    remember "$editor_pid"
    say "editor started (process $editor_pid)"
}

# only_line TEXT: prints TEXT when it is exactly one line, else fails.
only_line() {
    [ -n "$1" ] && [ "$(wc -l <<<"$1")" -eq 1 ] && echo "$1"
}

# The editor's visible main window, when there is exactly one.
visible_main_window() {
    only_line "$(xdotool search --all --onlyvisible --pid "$editor_pid" \
        --name "^$window_title\$" 2>/dev/null)"
}

visible_editor_windows() {
    xdotool search --onlyvisible --pid "$editor_pid" 2>/dev/null | wc -l
}

more_visible_editor_windows() {
    [ "$(visible_editor_windows)" -gt "$1" ]
}

main_window_focused() {
    local window
    window=$(visible_main_window) && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]
}

main_window_hidden() {
    ! visible_main_window >/dev/null
}

editor_running() {
    running "$editor_pid" || fail "the editor ended unexpectedly"
}

# Gives the main window the keyboard focus (there is no window manager to do it) and prints
# its id.
focus_main_window() {
    local window
    window=$(visible_main_window) || fail "the main window is not visible"
    timeout 10 xdotool windowfocus --sync "$window" || fail "the main window takes no focus"
    echo "$window"
}

check_window_appears() {
    wait_until 60 "the main window" visible_main_window >/dev/null
    local window
    window=$(visible_main_window)
    wait_until 10 "the new window to take the keyboard focus" main_window_focused
    say "the window appears ($window), with the keyboard focus"
    sleep 1  # let it finish painting
    screenshot 01-window "$window"
    screenshot 01-screen
}

check_icon_appears() {
    wait_for_icon
    say "the icon is in the tray"
    save_tray_picture 02-tray
}

# The second copy must end within seconds with status 0, and no window may be mapped while it
# runs.
check_second_copy_exits() {
    local status=0 mapped
    mapped=$(cd "$database" &&
        "$python" "$e2e_folder/x_windows.py" maps-during timeout 15 "$editor" \
            2>>"$logs/second-copy.log") || status=$?
    [ "$status" -ne 124 ] || fail "the second copy still ran after 15 s"
    [ "$status" -eq 0 ] || fail "the second copy ended with status $status"
    [ -z "$mapped" ] || fail "windows were mapped while the second copy ran: $mapped"
    editor_running
    visible_main_window >/dev/null || fail "the first copy's window is gone"
    say "a second copy ends at once, with status 0 and no window"
}

# The close request a window manager sends for the close button.
check_close_hides_window() {
    local window
    window=$(focus_main_window)
    "$python" "$e2e_folder/x_windows.py" close "$window"
    wait_until 20 "the window to hide after the close request" main_window_hidden
    editor_running
    wait_for_icon
    say "the close request hides the window into the tray; the icon stays"
    save_tray_picture "$1-tray-hidden"
    screenshot "$1-screen-hidden"
}

check_click_restores_window() {
    click_icon
    wait_until 20 "the window to come back after the click on the icon" visible_main_window \
        >/dev/null
    wait_until 10 "the restored window to take the keyboard focus" main_window_focused
    say "a click on the icon brings the window back, with the keyboard focus"
    sleep 1
    screenshot "$1-window-restored" "$(visible_main_window)"
}

check_icon_survives_host_restart() {
    stop_tray_host
    editor_running
    say "the tray host is gone"
    start_tray_host
    wait_for_icon
    say "the tray host is back, and so is the icon"
    save_tray_picture "$1-tray-restarted"
}

# The system menu opens with Alt+Space in the focused window; x is the Exit item's mnemonic.
check_exit_through_system_menu() {
    local windows_before status=0
    focus_main_window >/dev/null
    windows_before=$(visible_editor_windows)
    xdotool key --clearmodifiers alt+space
    wait_until 10 "the system menu after Alt+Space" more_visible_editor_windows "$windows_before"
    sleep 0.5  # let it paint
    screenshot 08-system-menu
    xdotool key x
    wait_until_gone "$editor_pid" 30 || fail "the editor still runs 30 s after Exit"
    wait "$editor_pid" || status=$?
    [ "$status" -eq 0 ] || fail "the editor ended with status $status"
    say "Alt+Space, then x (Exit), ends the program with status 0"
}

check_link_header_written() {
    local date_bytes
    date_bytes=$(od -An -tu1 -j1 -N3 "$database/$link_table" | xargs)
    [ "$date_bytes" = "$(today_bytes)" ] || [ "$date_bytes" = "$today_at_start" ] ||
        fail "$link_table's date of last update is $date_bytes, not today's $(today_bytes)"
    say "the Link table's header carries today's date ($date_bytes)"
}

# Today as the table header has it: year - 1900 (modulo 256), month, day.
today_bytes() {
    echo "$((($(date +%Y) - 1900) % 256)) $((10#$(date +%m))) $((10#$(date +%d)))"
}

begin_run() {
    run_name=$1 editor=$2 demo_tool=$3
    screenshots=$4/screenshots/$run_name
    logs=$4/logs/$run_name
    require_tool Xvfb xvfb skip
    require_tool xdotool xdotool skip
    require_tool import imagemagick
    require_python_module Xlib python3-xlib
    trap finish EXIT
    rm -rf "$screenshots" "$logs"
    prepare_environment
}

run_tray_scenario() {
    begin_run "$@"
    prepare_tray_host
    prepare_database
    start_x_server
    start_tray_host

    today_at_start=$(today_bytes)
    start_editor
    check_window_appears
    check_icon_appears
    check_second_copy_exits
    check_close_hides_window 03
    check_click_restores_window 04
    check_icon_survives_host_restart 05
    check_close_hides_window 06
    check_click_restores_window 07
    check_exit_through_system_menu
    check_link_header_written
    say "passed; screenshots in $screenshots"
}
