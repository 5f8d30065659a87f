#!/usr/bin/env bash
# cli_after_edit.sh EDITOR DEMO_TOOL NORVEXDB OUTPUT: the real editor and norvexdb on one demo
# database, under a virtual X server of the run's own, with real X input:
#   - while the editor runs, norvexdb check reads the database beside it and compact refuses,
#     naming the editor;
#   - a translation typed into the window and saved with "&Update", and the editor ended through
#     its system menu: norvexdb check finds the database sound, norvexdb find finds the new
#     translation, whatever the case of its letters;
#   - a compact that a crash interrupted after its marker stood is finished by the editor's
#     start: the new files stand, the database is sound, the translation still found.
# Screenshots go to OUTPUT/screenshots/cli, logs to OUTPUT/logs/cli. Exit status: 0 passed,
# 1 failed, 77 skipped (no Xvfb or no xdotool).
source "$(dirname "$0")/lib.sh"

norvexdb=
# Typed in mixed case and found in capitals: the search folds Cyrillic letters.
readonly typed_translation='Проверка связи'
readonly searched_translation='ПРОВЕРКА СВЯЗИ'

# norvexdb_in FOLDER ARGUMENTS...: runs norvexdb on the database of FOLDER; its output goes to
# $logs/norvexdb.out and .err, its status is printed.
norvexdb_in() {
    local folder=$1 status=0
    shift
    "$norvexdb" --db "$folder" "$@" >"$logs/norvexdb.out" 2>"$logs/norvexdb.err" || status=$?
    echo "$status"
}

expect_status() {
    local expected=$1 status
    shift
    status=$(norvexdb_in "$database" "$@")
    [ "$status" = "$expected" ] ||
        fail "norvexdb $* ended with $status, not $expected: $(cat "$logs/norvexdb.err")"
}

check_commands_see_the_running_editor() {
    expect_status 0 check
    grep -q ': sound$' "$logs/norvexdb.out" || fail "check beside the editor did not say sound"
    expect_status 2 compact
    grep -q 'the editor (process [0-9]*) has this database open' "$logs/norvexdb.err" ||
        fail "compact did not refuse for the running editor: $(cat "$logs/norvexdb.err")"
    say "while the editor runs, check reads the database and compact refuses"
}

# type_in_russian_layout TEXT: types TEXT, Cyrillic letters and spaces, under the Russian
# layout alone, where each has a key of its own: xdotool then neither switches groups nor
# remaps keys, which on a loaded machine loses or changes letters the program reads late. The
# layout changes back only once the program has read every key (it has opened the system menu
# asked for after them), since the program reads the layout when it learns of the change.
type_in_russian_layout() {
    local windows_before
    windows_before=$(visible_editor_windows)
    setxkbmap -layout ru
    xdotool type --delay 30 "$1"
    xdotool key --clearmodifiers alt+space
    wait_until 30 "the system menu after the typing" more_visible_editor_windows "$windows_before"
    xdotool key Escape
    wait_until 10 "the system menu to close" no_more_visible_editor_windows "$windows_before"
    setxkbmap -layout us
}

no_more_visible_editor_windows() {
    ! more_visible_editor_windows "$1"
}

# Types the translation into the Russian text (the large edit in the lower half of the window),
# replacing what it held, and saves it with Alt+U ("&Update").
type_and_save_translation() {
    local window WIDTH HEIGHT X Y SCREEN
    window=$(focus_main_window)
    eval "$(xdotool getwindowgeometry --shell "$window")"
    # The edit spans 7 to 483 of the dialog's 600 units across and 218 to 373 of its 400 down.
    xdotool mousemove --sync $((X + WIDTH * 40 / 100)) $((Y + HEIGHT * 74 / 100)) click 1
    xdotool key --clearmodifiers ctrl+a
    type_in_russian_layout "$typed_translation"
    sleep 0.5
    screenshot 02-typed "$window"
    xdotool key --clearmodifiers alt+u
    sleep 1
    say "typed \"$typed_translation\" and pressed Alt+U"
}

check_database_after_the_edit() {
    expect_status 0 check
    grep -q ': sound$' "$logs/norvexdb.out" || fail "check did not say sound"
    expect_status 0 find "$searched_translation" --in translation --json
    "$python" - "$logs/norvexdb.out" <<'EOF' || fail "find did not find the saved translation"
import json, sys
matches = json.load(open(sys.argv[1]))["matches"]
assert matches and all(m["field"] == "translation" for m in matches), matches
assert any("Проверка связи" in m["text"] for m in matches), matches
print("found in", ", ".join("%s %d" % (m["set"], m["record"]) for m in matches))
EOF
    say "check finds the database sound; find finds the new translation"
}

# The state a crash leaves right after compact's marker stood: set M's new Link files beside the
# old ones as NAME.new, and the marker that lists them.
leave_interrupted_compact() {
    local scratch=$work/scratch
    mkdir -p "$scratch"
    cp -r "$database/DB" "$scratch/DB"
    [ "$(norvexdb_in "$scratch" compact --set M --no-backup)" = 0 ] ||
        fail "compact of a copy failed: $(cat "$logs/norvexdb.err")"
    cp "$scratch/DB/M_Link_10.dbf" "$database/DB/M_Link_10.dbf.new"
    cp "$scratch/DB/M_Link_10.dbv" "$database/DB/M_Link_10.dbv.new"
    cp "$scratch/DB/M_Link_10.dbf" "$work/compacted.dbf"
    "$python" - "$database/DB/norvexdb.compact" <<'EOF'
import os, sys, zlib
folder = os.path.dirname(sys.argv[1])
text = "norvexdb compact 2\n"
for name in ("M_Link_10.dbv", "M_Link_10.dbf"):
    size = os.path.getsize(os.path.join(folder, name + ".new"))
    text += "%s\t%s.new\t%s.bak\t%d\n" % (name, name, name, size)
data = text.encode()
open(sys.argv[1], "wb").write(data + b"crc32 %08x\n" % zlib.crc32(data))
EOF
    say "left a compact interrupted after its marker"
}

check_start_finishes_the_compact() {
    start_editor
    check_window_appears
    [ ! -e "$database/DB/norvexdb.compact" ] || fail "the editor's start left the marker"
    cmp -s "$database/DB/M_Link_10.dbf" "$work/compacted.dbf" ||
        fail "the editor's start did not put the compacted Link table in place"
    [ -e "$database/DB/M_Link_10.dbv.bak" ] || fail "the old store was not kept as a backup"
    check_exit_through_system_menu
    check_database_after_the_edit
    say "the editor's start finished the interrupted compact"
}

norvexdb=$3
begin_run cli "$1" "$2" "$4"
require_tool setxkbmap x11-xkb-utils
prepare_database
start_x_server

start_editor
check_window_appears
check_commands_see_the_running_editor
type_and_save_translation
check_exit_through_system_menu
check_database_after_the_edit
leave_interrupted_compact
check_start_finishes_the_compact
say "passed; screenshots in $screenshots"
