#!/usr/bin/env bash
# first_start.sh EDITOR DEMO_TOOL DESKTOP_ENTRY OUTPUT: the start from the desktop's launcher
# with an empty data folder, with real X input and without a window manager or a tray:
#   - the command of the desktop entry's Exec line (the editor in place of its name, run from
#     the home folder) shows the first-start dialog; Enter presses its default button, which
#     writes the demo database into the data folder with a progress bar, and the main window
#     shows record 1 of set M (the Link table's header names it once SIGTERM has ended it);
#   - with the data folder empty again, "Выбрать другую папку..." and the folder dialog, given
#     a folder that holds a database, open that database, and the next start from the
#     launcher opens it at once.
# Screenshots of every step in OUTPUT/screenshots/first-start.
source "$(dirname "$0")/lib.sh"

# The first-start template is 280 by 138 dialog units; its "choose another folder" button, as
# "x y width height" in dialog units.
readonly dialog_width=280 dialog_height=138
readonly choose_folder_button="137 117 92 14"

desktop_entry=
data_folder=

# The windows are told apart without their captions, which are Cyrillic but for the main
# window's: the first-start dialog is the editor's only window, the folder dialog a second one
# beside it.

# The editor's one visible window besides the window given (none: the only one), when there is
# exactly one.
other_window() {
    only_line "$(xdotool search --all --onlyvisible --pid "$editor_pid" 2>/dev/null |
        grep -vx "${1:-0}")"
}

has_focus() {
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}

# A window found by the command that prints it, once it has the keyboard focus.
focused_window() {
    local window
    window=$("$@") && has_focus "$window" && echo "$window"
}

# wait_for WHAT SECONDS COMMAND...: waits for the window COMMAND prints to show and take the
# keyboard focus, and prints its id.
wait_for() {
    local what=$1 seconds=$2
    shift 2
    wait_until "$seconds" "$what with the keyboard focus" focused_window "$@" >/dev/null
    focused_window "$@"
}

# click_control WINDOW X Y WIDTH HEIGHT: a left click in the middle of a control of the
# first-start dialog, given in dialog units.
click_control() {
    local window=$1 x=$2 y=$3 width=$4 height=$5 pixels_wide pixels_high
    read -r pixels_wide pixels_high < <(xdotool getwindowgeometry --shell "$window" |
        awk -F= '$1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 } END { print w, h }')
    xdotool mousemove --window "$window" \
        $(((2 * x + width) * pixels_wide / (2 * dialog_width))) \
        $(((2 * y + height) * pixels_high / (2 * dialog_height))) click 1
}

# The editor as the desktop entry starts it: its Exec line, a command without a shell, with the
# editor under test in place of the installed one, from the home folder.
start_from_launcher() {
    local exec_line arguments
    exec_line=$(sed -n 's/^Exec=//p' "$desktop_entry")
    [[ $exec_line == norvexdb-editor\ * ]] || fail "the desktop entry's command is: $exec_line"
    read -ra arguments <<<"${exec_line#norvexdb-editor }"
    (cd "$HOME" && exec "$editor" "${arguments[@]}") >>"$logs/editor.log" 2>&1 &
    editor_pid=$!
    remember "$editor_pid"
    say "started as the launcher does: norvexdb-editor ${arguments[*]} (process $editor_pid)"
}

end_editor() {
    local status=0
    kill -TERM "$editor_pid"
    wait_until_gone "$editor_pid" 10 || fail "the editor still runs 10 s after SIGTERM"
    wait "$editor_pid" || status=$?
    [ "$status" -eq 0 ] || fail "the editor ended with status $status"
}

read_link() {
    "$python" "$e2e_folder/link_table.py" "$@"
}

check_demo_written_through_the_dialog() {
    local dialog main
    start_from_launcher
    dialog=$(wait_for "the first-start dialog" 60 other_window)
    sleep 1
    screenshot 01-first-start "$dialog"
    [ ! -e "$data_folder" ] || fail "the data folder was made before anything was chosen"
    xdotool key Return
    sleep 0.5
    screenshot 02-writing-the-demo
    main=$(wait_for "the main window on the demo database" 180 visible_main_window)
    sleep 1
    screenshot 03-demo-record-1 "$main"
    [ -f "$data_folder/$link_table" ] || fail "no demo database in $data_folder"
    end_editor
    [ "$(read_link current "$data_folder")" = 1 ] ||
        fail "the main window showed record $(read_link current "$data_folder"), not 1"
    say "the dialog wrote the demo database into $data_folder; the main window showed record 1"
}

# Types the folder into the folder dialog and accepts it with its "Choose" button (Alt+C): the
# completer's list that typing opens would take an Enter.
choose_in_folder_dialog() {
    local dialog=$1 picker=$2 folder=$3
    xdotool type --delay 20 "$folder"
    sleep 0.5
    screenshot 04-folder-dialog "$picker"
    xdotool key alt+c
    wait_until 20 "the folder dialog to take $folder" eval "! other_window $dialog >/dev/null"
}

check_folder_chosen() {
    local dialog picker main settings=$XDG_CONFIG_HOME/norvexdb/norvexdb-editor.ini
    rm -rf "$data_folder"
    prepare_database
    start_from_launcher
    dialog=$(wait_for "the first-start dialog" 60 other_window)
    click_control "$dialog" $choose_folder_button
    picker=$(wait_for "the folder dialog" 30 other_window "$dialog")
    choose_in_folder_dialog "$dialog" "$picker" "$database"
    main=$(wait_for "the main window on the folder chosen" 60 visible_main_window)
    sleep 1
    screenshot 05-folder-chosen "$main"
    end_editor
    [ ! -e "$data_folder" ] || fail "the data folder was made although a folder was chosen"
    grep -qF "$database" "$settings" 2>/dev/null || fail "$settings does not name $database"
    say "the folder chosen opened, and the settings remember it"

    start_from_launcher
    main=$(wait_for "the main window on the folder remembered" 60 visible_main_window)
    sleep 1
    screenshot 06-folder-remembered "$main"
    end_editor
    say "the next start from the launcher opens the folder remembered at once"
}

run_first_start_scenario() {
    desktop_entry=$3
    begin_run first-start "$1" "$2" "$4"
    start_x_server
    data_folder=$XDG_DATA_HOME/norvexdb
    check_demo_written_through_the_dialog
    check_folder_chosen
    say "passed; screenshots in $screenshots"
}

run_first_start_scenario "$@"
