#!/usr/bin/env bash
# Runs the transfer stress test again and again with fresh seeds, under AddressSanitizer and
# under ThreadSanitizer, for a given number of minutes each (both at once, at low priority):
#   scripts/stress.sh [minutes] [seconds per run]
# Each run's report goes to stress-logs/; the first run that fails stops its sanitizer's loop
# and keeps its log. At the end the figures of each sanitizer are printed: runs, transfers,
# minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-30}
per_run=${2:-60}
scripts/setup.sh

nice -n 10 scripts/build.sh build-sanitize --target test_download_stress \
    -DQUILLFERN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
nice -n 10 scripts/build.sh build-tsan --target test_download_stress \
    -DQUILLFERN_SANITIZE_THREAD=ON -DCMAKE_BUILD_TYPE=Debug

mkdir -p stress-logs
soak() {
    local tree=$1 name=$2
    local end=$((SECONDS + minutes * 60)) runs=0 transfers=0 started=$SECONDS
    while [ $SECONDS -lt $end ]; do
        local seed=$RANDOM$RANDOM log=stress-logs/$name-$((runs + 1)).log
        # The sanitizers' settings are built into the test executable.
        if ! QUILLFERN_STRESS_SECONDS=$per_run QUILLFERN_STRESS_SEED=$seed \
            nice -n 10 "$tree/bin/test_download_stress" >"$log" 2>&1; then
            echo "$name: run $((runs + 1)) (seed $seed) failed; see $log"
            break
        fi
        runs=$((runs + 1))
        transfers=$((transfers + $(sed -n 's/.*: [0-9]* s, \([0-9]*\) transfers.*/\1/p' "$log")))
        rm -f "$log"
    done
    echo "$name: $runs runs, $transfers transfers, $(((SECONDS - started) / 60)) minutes"
}
soak build-sanitize asan-ubsan &
soak build-tsan tsan &
wait
