#!/usr/bin/env bash
# save_beside_readers.sh NORVEXDB DEMO_TOOL SAVE_LOOP FOLDER [CHANGES]: how long a save takes
# with readers beside it. On a demo database written into FOLDER, the save loop (the windows'
# save path: translations, comments, ticks, Twins exchanges) makes CHANGES changes (default
# 1000) alone, and then again while norvexdb find, export and check run over the same database
# one after another without a pause; it prints the median, the 99th percentile and the worst
# time of a change in milliseconds for both runs.
set -euo pipefail
norvexdb=$1 demo_tool=$2 save_loop=$3 folder=$4 changes=${5:-1000}

database=$folder/database
rm -rf "$database"
mkdir -p "$database"
"$demo_tool" "$database" >/dev/null

# summary FILE: the median, 99th percentile and worst of the times in FILE (microseconds).
summary() {
    sort -n "$1" | awk '{ t[NR] = $1 } END {
        printf "median %.2f ms, 99th percentile %.2f ms, worst %.2f ms over %d changes\n",
            t[int((NR + 1) / 2)] / 1000, t[int(NR * 0.99)] / 1000, t[NR] / 1000, NR }'
}

readers() {
    while true; do
        "$norvexdb" --db "$database" find --set M --regex '^' >/dev/null || true
        "$norvexdb" --db "$database" export --set M --format po -o "$folder/m.po" 2>/dev/null
        "$norvexdb" --db "$database" check >/dev/null
    done
}

(cd "$database" && "$save_loop" "$changes" "$folder/alone" >/dev/null)
echo "alone:           $(summary "$folder/alone")"

readers &
reading=$!
(cd "$database" && "$save_loop" "$changes" "$folder/beside" >/dev/null)
kill "$reading"
wait "$reading" 2>/dev/null || true
echo "beside readers:  $(summary "$folder/beside")"
