#!/usr/bin/env bash
# The cost at rest of the credits window (its lines scrolling) and of a catalog page (its news
# line, clock and slideshow running): each opened alone on a 1920 x 1080 virtual display for
# <seconds> (60 by default), <runs> times (5 by default). Prints every run and the median
# share of one core. It measures the process's CPU time, not wall time, so other work on the
# machine is not counted as the window's; but on a virtual machine the time charged for each
# wake-up of the process depends on the rest of the machine (65-70 us a wake-up on an idle
# machine here, 27 us with both cores busy), so only the figures of one series compare, and
# the Timer line, a bare window timer at the credits' pace, is measured with every series.
#
# usage: bench/screens/run_idle_cost.sh <bench build dir> [seconds] [runs]
set -euo pipefail
build=$1
seconds=${2:-60}
runs=${3:-5}
tool=$build/bin/bench_idle_cost
program=$build/program
[ -x "$tool" ] || { echo "FAILED: no $tool (configure with -DQUILLFERN_BENCH=ON)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "FAILED: xvfb-run is not installed (package xvfb)" >&2; exit 1; }
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
# Timer: no window, a bare window timer of 64 ticks a second; what the machine charges for
# waking the process that often, under the credits' figure.
for window in Timer Form1 GameAndroid; do
    results=()
    for _ in $(seq 1 "$runs"); do
        # A display that does not start, or a run that measures nothing, ends the benchmark
        # with what went wrong: a figure missing from the median would go unnoticed.
        if ! output=$(QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24" \
            "$tool" "$program" "$window" "$seconds" 2>"$errors"); then
            echo "FAILED: the $window run did not complete (did the virtual display start?):" >&2
            cat "$errors" >&2
            exit 1
        fi
        if ! line=$(grep core_percent <<<"$output"); then
            echo "FAILED: the $window run printed no measurement:" >&2
            printf '%s\n' "$output" >&2
            cat "$errors" >&2
            exit 1
        fi
        echo "$line"
        results+=("$(awk '{ print $NF }' <<<"$line")")
    done
    printf '%s\n' "${results[@]}" | sort -g |
        awk -v w="$window" '{ v[NR] = $1 } END { printf "%s median %.3f %% of a core over %d runs\n", w, v[int((NR + 1) / 2)], NR }'
done
