#!/usr/bin/env bash
# cli_ratios.sh NORVEXDB DEMO_TOOL RELEASE_TOOL FOLDER [RECORDS] [RUNS]: norvexdb's commands on a
# demo database of RECORDS records per table set (default 1,000,000), side by side with plain
# reads and copies of the same folder, in one run: check and stats against reading every file of
# DB/ once (cat, warm cache), compact against copying the folder (and against copying it and
# making the copy durable, as compact makes its files durable). Every tenth Link record's
# translation is replaced first (RELEASE_TOOL), so that compact has released blocks to free in
# every set. The database is written once into FOLDER and kept for later runs; each compact
# works on a fresh copy. Then the exchange and the quality checks: export of set M to each
# format and import of that whole file back (a round trip: every unit is matched and judged,
# none needs a write) against stats of set M plus reading the file (cat), and qa with every check
# against stats, with the peak resident memory of each. Each measurement runs RUNS times
# (default 5), interleaved; the report gives the medians in milliseconds and the ratios.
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

declare -A times peaks
# measure NAME COMMAND...: runs the command once, adding its wall time in milliseconds to NAME
# and keeping its peak resident memory in KiB (of a program; "-" for a function of this
# script). Exit status 1 (problems or findings) is a result; a higher one stops the run.
measure() {
    local name=$1 start end status=0
    shift
    start=$(date +%s%N)
    if [ "$(type -t "$1")" = function ]; then
        "$@" >/dev/null || status=$?
        echo - >"$folder/peak"
    else
        /usr/bin/time -o "$folder/peak" -f %M "$@" >/dev/null || status=$?
    fi
    end=$(date +%s%N)
    if [ "$status" -gt 1 ]; then
        echo "$name failed with exit status $status" >&2
        exit 1
    fi
    times[$name]+=" $(((end - start) / 1000000))"
    peaks[$name]=$(tail -1 "$folder/peak")
}

read_all() { cat "$database"/DB/* >/dev/null; }
copy_folder() { cp -r "$database/DB" "$scratch/DB"; }
copy_durably() { cp -r "$database/DB" "$scratch/DB" && sync "$scratch"/DB/* "$scratch/DB"; }
fresh_scratch() { rm -rf "$scratch" && mkdir -p "$scratch"; }

formats="tmx xliff xliff2 po csv"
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
    measure stats_m "$norvexdb" --db "$database" stats --set M
    for format in $formats; do
        measure "export_$format" "$norvexdb" --db "$database" export --set M --format "$format" \
            -o "$folder/units.$format"
        measure "cat_$format" cat "$folder/units.$format"
        measure "import_$format" "$norvexdb" --db "$database" import --set M --format "$format" \
            "$folder/units.$format"
    done
    measure qa "$norvexdb" --db "$database" qa
done
rm -rf "$scratch" "$folder"/units.* "$folder/peak"

median() {
    tr ' ' '\n' <<<"${times[$1]}" | sed '/^$/d' | sort -n | sed -n "$(((runs + 1) / 2))p"
}
ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'
}

echo "medians of $runs runs on $records records per set, in ms (peak RSS of the last run):"
for name in cat check stats copy copy_durable compact stats_m \
    $(for f in $formats; do echo "export_$f cat_$f import_$f"; done) qa; do
    printf '  %-13s %7s  %8s KiB\n' "$name" "$(median "$name")" "${peaks[$name]}"
done
echo "ratios:"
echo "  check / cat            $(ratio "$(median check)" "$(median cat)")"
echo "  stats / cat            $(ratio "$(median stats)" "$(median cat)")"
echo "  compact / copy         $(ratio "$(median compact)" "$(median copy)")"
echo "  compact / durable copy $(ratio "$(median compact)" "$(median copy_durable)")"
for format in $formats; do
    floor=$(($(median stats_m) + $(median "cat_$format")))
    echo "  export $format / (stats M + cat)  $(ratio "$(median "export_$format")" "$floor")"
    echo "  import $format / (stats M + cat)  $(ratio "$(median "import_$format")" "$floor")"
done
echo "  qa / stats             $(ratio "$(median qa)" "$(median stats)")"
