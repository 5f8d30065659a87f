#!/usr/bin/env bash
# cli_ratios.sh NORVEXDB DEMO_TOOL RELEASE_TOOL FOLDER [RECORDS] [RUNS]: norvexdb's commands on a
# demo database of RECORDS records per table set (default 1,000,000), side by side with plain
# reads and copies of the same folder, in one run: check and stats against reading every file of
# DB/ once (cat, warm cache), compact against copying the folder (and against copying it and
# making the copy durable, as compact makes its files durable). Every tenth Link record's
# translation is replaced first (RELEASE_TOOL), so that compact has released blocks to free in
# every set. The database is written once into FOLDER and kept for later runs; each compact
# works on a fresh copy. Each measurement runs RUNS times (default 5), interleaved; the report
# gives the medians in milliseconds and the ratios.
set -euo pipefail
norvexdb=$1 demo_tool=$2 release_tool=$3 folder=$4 records=${5:-1000000} runs=${6:-5}

database=$folder/database-$records
scratch=$folder/scratch
if [ ! -f "$database/ready" ]; then
    rm -rf "$database"
    mkdir -p "$database"
    echo "writing a demo database of $records records per set into $database"
    "$demo_tool" --records "$records" "$database" >/dev/null
    "$release_tool" "$database" 10
    touch "$database/ready"
fi

declare -A times
# measure NAME COMMAND...: runs the command once, adding its wall time in milliseconds to NAME.
measure() {
    local name=$1 start end
    shift
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    times[$name]+=" $(((end - start) / 1000000))"
}

read_all() { cat "$database"/DB/* >/dev/null; }
copy_folder() { cp -r "$database/DB" "$scratch/DB"; }
copy_durably() { cp -r "$database/DB" "$scratch/DB" && sync "$scratch"/DB/* "$scratch/DB"; }
fresh_scratch() { rm -rf "$scratch" && mkdir -p "$scratch"; }

read_all  # a warm cache for every run
for ((run = 1; run <= runs; run++)); do
    measure cat read_all
    measure check "$norvexdb" --db "$database" check
    measure stats "$norvexdb" --db "$database" stats
    fresh_scratch
    measure copy copy_folder
    fresh_scratch
    measure copy_durable copy_durably
    fresh_scratch
    copy_folder
    measure compact "$norvexdb" --db "$scratch" compact
done
rm -rf "$scratch"

median() {
    tr ' ' '\n' <<<"${times[$1]}" | sed '/^$/d' | sort -n | sed -n "$(((runs + 1) / 2))p"
}
ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'
}

echo "medians of $runs runs on $records records per set, in ms:"
for name in cat check stats copy copy_durable compact; do
    printf '  %-13s %6s\n' "$name" "$(median "$name")"
done
echo "ratios:"
echo "  check / cat            $(ratio "$(median check)" "$(median cat)")"
echo "  stats / cat            $(ratio "$(median stats)" "$(median cat)")"
echo "  compact / copy         $(ratio "$(median compact)" "$(median copy)")"
echo "  compact / durable copy $(ratio "$(median compact)" "$(median copy_durable)")"
