#!/usr/bin/env bash
# windows.sh EDITOR DEMO_TOOL OUTPUT: the real-window run of the two windows, with real X input
# and without a window manager or a tray:
#   - a new window, the Twins window and every message box take the keyboard focus, and a
#     closed box or Twins window gives it back to the control that had it;
#   - "Last chance!" has no Cancel: Escape and the close request leave it asking, Enter (Yes)
#     saves the edit;
#   - Home, End and Ctrl+End in the Twins lists select the first and last rows (checked by
#     re-binding them with "&Sync") without scrolling the columns sideways;
#   - SIGTERM with the Twins window open, and with "Last chance!" open, ends the program with
#     status 0 within a second, saving nothing without an answer and writing the headers;
#   - pictures of both windows on the demo database, in OUTPUT/screenshots/windows.
source "$(dirname "$0")/lib.sh"

# Both templates are 600 by 400 dialog units.
readonly dialog_width=600 dialog_height=400
# Controls, as "x y width height" in dialog units.
readonly goto_number="166 200 40 12" go_button="208 199 25 14" forward_button="85 199 25 14"
readonly russian_edit="7 218 476 155"
readonly twins_left_edit="7 381 232 12"
readonly last_chance='Last chance!' program_name=norvexdb-editor  # the unfinished controls' box
readonly ended_within=1  # seconds from SIGTERM to the end of the process

records=  # of set M's Link table

# The editor's visible window with this caption, when there is exactly one.
visible_window() {
    only_line "$(xdotool search --all --onlyvisible --pid "$editor_pid" --name "^$1\$" \
        2>/dev/null)"
}

window_gone() {
    ! visible_window "$1" >/dev/null
}

has_focus() {
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}

# wait_for_window CAPTION WHAT: waits for the window, which must take the keyboard focus, and
# prints its id.
wait_for_window() {
    wait_until 20 "$2" visible_window "$1" >/dev/null
    local window
    window=$(visible_window "$1")
    wait_until 10 "$2 to take the keyboard focus" has_focus "$window"
    echo "$window"
}

# window_size WINDOW: prints "WIDTH HEIGHT" in pixels; a window's size is its template's in
# dialog units, scaled.
window_size() {
    xdotool getwindowgeometry --shell "$1" |
        awk -F= '$1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 } END { print w, h }'
}

# click_control WINDOW X Y WIDTH HEIGHT: a left click in the middle of a control given in
# dialog units.
click_control() {
    local window=$1 x=$2 y=$3 width=$4 height=$5 pixels_wide pixels_high
    read -r pixels_wide pixels_high < <(window_size "$window")
    xdotool mousemove --window "$window" \
        $(((2 * x + width) * pixels_wide / (2 * dialog_width))) \
        $(((2 * y + height) * pixels_high / (2 * dialog_height))) click 1
}

read_link() {
    "$python" "$e2e_folder/link_table.py" "$@"
}

# still_shown CAPTION WHAT: the window is still there a moment later.
still_shown() {
    sleep 1
    visible_window "$1" >/dev/null || fail "$2"
}

# The left list's column headings, as a picture (short of its scroll bar, whose arrows change
# with the row in view).
save_left_headings() {
    local window=$1 name=$2 pixels_wide pixels_high
    read -r pixels_wide pixels_high < <(window_size "$window")
    local left=$((12 * pixels_wide / dialog_width)) top=$((10 * pixels_high / dialog_height))
    local width=$((200 * pixels_wide / dialog_width))
    import -window "$window" -crop "${width}x14+$left+$top" +repage "$screenshots/$name.png" ||
        fail "no picture of the left list's headings"
}

same_pictures() {
    [ "$(compare -metric AE "$screenshots/$1.png" "$screenshots/$2.png" null: 2>&1)" = 0 ]
}

# SIGTERM now; the editor must be gone within $ended_within s, with status 0.
end_with_sigterm() {
    local status=0 started=$EPOCHREALTIME took
    kill -TERM "$editor_pid"
    wait_until_gone "$editor_pid" 5 || fail "the editor still runs 5 s after SIGTERM ($1)"
    took=$(awk -v s="$started" -v n="$EPOCHREALTIME" 'BEGIN { printf "%.2f", n - s }')
    wait "$editor_pid" || status=$?
    [ "$status" -eq 0 ] || fail "the editor ended with status $status after SIGTERM ($1)"
    awk -v t="$took" -v limit="$ended_within" 'BEGIN { exit !(t <= limit) }' ||
        fail "the editor took ${took} s to end after SIGTERM ($1)"
    say "SIGTERM ($1) ends the program in ${took} s with status 0"
}

# "&Go!" to record 2, an edit there, ">" and "Last chance!": Escape and the close request
# leave it asking, Enter says Yes. The keyboard goes back to ">", whose Space shows record 4.
check_last_chance() {
    local main=$1 box
    click_control "$main" $goto_number
    xdotool key ctrl+a type 2
    click_control "$main" $go_button
    click_control "$main" $russian_edit
    xdotool key ctrl+End type --delay 30 " e2e"
    click_control "$main" $forward_button
    box=$(wait_for_window "$last_chance" "\"$last_chance\" after an edit and \">\"")
    screenshot 02-last-chance "$box"
    xdotool key Escape
    still_shown "$last_chance" "Escape answered \"$last_chance\""
    "$python" "$e2e_folder/x_windows.py" close "$box"
    still_shown "$last_chance" "the close request answered \"$last_chance\""
    xdotool key Return
    wait_until 10 "\"$last_chance\" to close on Enter" window_gone "$last_chance"
    wait_until 10 "the main window to take the keyboard back" has_focus "$main"
    [[ "$(read_link text "$database" 2 TEXT)" == *" e2e" ]] ||
        fail "the edit of record 2 was not saved on Yes"
    say "\"$last_chance\" had the keyboard, kept asking on Escape and the close request," \
        "saved on Enter (Yes) and gave the keyboard back"
    xdotool key space
}

# Marks the last left row (Ctrl+End) and the first right row (Home), and re-binds them with
# "&Sync" (Enter) and Yes; End before that must not scroll the left list's columns sideways.
check_list_keys() {
    local twins=$1 box last_before first_before
    last_before=$(read_link field "$database" "$records" "LINK TO")
    first_before=$(read_link field "$database" 1 "LINK TO")
    save_left_headings "$twins" 04-headings-before
    xdotool key End
    sleep 0.5
    save_left_headings "$twins" 05-headings-after-end
    same_pictures 04-headings-before 05-headings-after-end ||
        fail "End scrolled the left list's columns sideways"
    xdotool key Home ctrl+End space Tab Home space Return
    box=$(wait_for_window "$last_chance" "the question of \"&Sync\"")
    screenshot 06-sync-question "$box"
    xdotool key y
    wait_until 10 "the question of \"&Sync\" to close" window_gone "$last_chance"
    wait_until 10 "the Twins window to take the keyboard back" has_focus "$twins"
    [ "$(read_link field "$database" "$records" "LINK TO")" = "$first_before" ] &&
        [ "$(read_link field "$database" 1 "LINK TO")" = "$last_before" ] ||
        fail "\"&Sync\" did not re-bind the last left row and the first right row"
    say "End keeps the columns in place; Ctrl+End and Home chose the last and first rows"
}

# Typing into an unfinished edit answers with a box; once it is closed the next key goes to
# the edit again and answers again.
check_box_gives_the_keyboard_back() {
    click_control "$1" $twins_left_edit
    xdotool type a
    wait_for_window "$program_name" "the box of a key in an unfinished edit" >/dev/null
    xdotool key Return
    wait_until 10 "the box to close" window_gone "$program_name"
    xdotool type b
    wait_for_window "$program_name" "the box of the next key" >/dev/null
    xdotool key Return
    wait_until 10 "the box to close" window_gone "$program_name"
    say "a closed box gives the keyboard back to the edit that had it"
}

run_windows_scenario() {
    begin_run windows "$@"
    require_tool compare imagemagick
    # In a build with the leak checker, its scan at the end of the process takes about half a
    # second of its own, which is not the program's; the end is timed without it (the
    # GoogleTest suites check the end of the session for leaks).
    export ASAN_OPTIONS=detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}
    prepare_database
    start_x_server

    today_at_start=$(today_bytes)
    start_editor
    local main twins
    main=$(wait_for_window "$window_title" "the main window")
    sleep 1
    screenshot main-window "$main"
    records=$(od -An -tu4 -j4 -N4 "$database/$link_table" | xargs)
    check_last_chance "$main"

    xdotool key alt+t
    twins=$(wait_for_window Twins "the Twins window")
    sleep 1
    screenshot twins-window "$twins"
    say "the Twins window takes the keyboard"
    check_list_keys "$twins"
    check_box_gives_the_keyboard_back "$twins"
    "$python" "$e2e_folder/x_windows.py" close "$twins"
    wait_until 10 "the Twins window to close" window_gone Twins
    wait_until 10 "the main window to take the keyboard back" has_focus "$main"
    xdotool key alt+t
    wait_for_window Twins "the Twins window again, from the keyboard" >/dev/null
    say "the closed Twins window gives the keyboard back to the main window"
    end_with_sigterm "the Twins window open"
    [ "$(read_link current "$database")" = 4 ] ||
        fail "the Link table's header names record $(read_link current "$database"), not 4"
    check_link_header_written

    local store_size text_before
    store_size=$(stat -c %s "$database/DB/M_Link_10.dbv")
    text_before=$(read_link field "$database" 4 TEXT)
    start_editor
    main=$(wait_for_window "$window_title" "the main window")
    click_control "$main" $russian_edit
    xdotool key ctrl+End type --delay 30 " unsaved"
    click_control "$main" $forward_button
    wait_for_window "$last_chance" "\"$last_chance\" after an edit and \">\"" >/dev/null
    end_with_sigterm "\"$last_chance\" open"
    [ "$(read_link field "$database" 4 TEXT)" = "$text_before" ] &&
        [ "$(stat -c %s "$database/DB/M_Link_10.dbv")" = "$store_size" ] ||
        fail "\"$last_chance\" closed by SIGTERM saved the edit"
    say "passed; screenshots in $screenshots"
}

run_windows_scenario "$@"
