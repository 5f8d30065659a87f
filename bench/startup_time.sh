#!/usr/bin/env bash
# startup_time.sh EDITOR FOLDER [RUNS]: on the current X display, starts EDITOR in FOLDER (which
# holds DB/) RUNS times (default 7) and prints the time from the start of the process to its
# main window being mapped, each run and the median, in milliseconds. Each copy is ended with
# SIGTERM before the next starts. Run it under xvfb-run when there is no display.
set -euo pipefail
editor=$1 folder=$2 runs=${3:-7}

times=()
for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    (cd "$folder" && exec "$editor") &
    pid=$!
    timeout 30 xdotool search --sync --onlyvisible --name '^NorvexDB Editor$' >/dev/null
    end=$(date +%s%N)
    kill -TERM "$pid"
    wait "$pid" || true
    times+=($(((end - start) / 1000000)))
    echo "run $((i + 1)): ${times[-1]} ms"
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
echo "median start-up to the first mapped window: $median ms over $runs runs"
