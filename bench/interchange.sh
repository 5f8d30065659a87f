#!/usr/bin/env bash
# Export to each format and import of a full file, beside a plain walk of the set (every Link
# record read as the window shows it) plus a plain read of the file's bytes, on demo databases
# of 100,000 and 1,000,000 records, in a release build. Prints each step's wall and processor
# time and peak resident memory, each export and import as a multiple of walk + cat, and each
# import as a multiple of the export of the same file (by processor time); then an import that
# replaces every translation.
# Usage: bench/interchange.sh [RECORDS...]   (default: 100000 1000000)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/bench --target norvex_bench_interchange norvexdb-demo >/dev/null
bench="$PWD/build/bench/bench/norvex_bench_interchange"
demo="$PWD/build/bench/tools/norvexdb-demo/norvexdb-demo"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A step's processor time (its wall time is the third field): the steadier measure on a
# machine that others share.
seconds() { awk '{print $6}' <<<"$1"; }
ratio() { awk -v a="$1" -v b="$2" -v c="$3" 'BEGIN { printf "%.2f", a / (b + c) }'; }
share() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

for records in "${@:-100000 1000000}"; do
    for n in $records; do
        echo "== $n records"
        rm -rf "$work/db" && mkdir -p "$work/db" && cd "$work/db"
        "$demo" --records "$n" >/dev/null
        walk=$("$bench" walk); echo "$walk"
        for format in tmx xliff xliff2 po csv; do
            file="$work/units.$format"
            exported=$("$bench" export "$format" "$file"); echo "$exported"
            cat=$("$bench" cat "$file"); echo "$cat"
            imported=$("$bench" import "$format" "$file"); echo "$imported"
            floor=("$(seconds "$walk")" "$(seconds "$cat")")
            echo "   $format: export $(ratio "$(seconds "$exported")" "${floor[@]}")x," \
                "import (round trip, nothing to write)" \
                "$(ratio "$(seconds "$imported")" "${floor[@]}")x of walk + cat;" \
                "import $(share "$(seconds "$imported")" "$(seconds "$exported")")x of export"
        done
        "$bench" edited csv "$work/edited.csv" >/dev/null
        cp -r "$work/db" "$work/copy"
        (cd "$work/copy" && "$bench" import csv "$work/edited.csv" --overwrite)
        rm -rf "$work/copy" "$work"/units.* "$work/edited.csv"
        cd - >/dev/null
    done
done
