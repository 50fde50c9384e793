#!/usr/bin/env bash
# The end-to-end tests on a machine as busy as CI's can be: stress-ng keeps every core busy
# and writes to the disk while the tests run, pass after pass. Stops at the first pass that
# fails; prints each pass's time and the load average. Not part of CI (it takes long): run it
# after changing an end-to-end test or the program's timing, as root, on a built tree.
#
# usage: tests/e2e/under_load.sh <build dir> [<passes> [<ctest name regex>]]
#        (defaults: 5 passes of '^e2e_'; QUILLFERN_CTEST_PARALLEL sets ctest's parallel level,
#        by default the number of cores, as scripts/test.sh runs the suite)
set -uo pipefail
build=$(realpath "$1")
passes=${2:-5}
regex=${3:-^e2e_}
parallel=${QUILLFERN_CTEST_PARALLEL:-$(nproc)}
command -v stress-ng >/dev/null || { echo "stress-ng is not installed (scripts/setup.sh --load)"; exit 2; }
[ -f "$build/CTestTestfile.cmake" ] || { echo "no built tree at $build"; exit 2; }

load() { cut -d' ' -f1-3 /proc/loadavg; }

# Every core busy at full load, and a writer of files, for as long as the passes take (and
# no longer than half an hour a pass, should this script itself be killed).
stress-ng --cpu 0 --cpu-load 100 --io 1 --hdd 1 --hdd-bytes 64M --temp-path "$build" \
    --timeout $((passes * 1800))s --quiet &
stress=$!
trap 'kill "$stress" 2>/dev/null; wait "$stress" 2>/dev/null' EXIT
trap 'exit 130' INT TERM

echo "stress-ng on $(nproc) cores (cpu, io, hdd); tests matching '$regex', ctest --parallel $parallel"
echo "load average before: $(load)"
for ((pass = 1; pass <= passes; pass++)); do
    started=$(date +%s)
    log=$build/e2e/under-load-pass-$pass.log
    mkdir -p "$build/e2e"
    (cd "$build" && ctest -R "$regex" --output-on-failure --parallel "$parallel") >"$log" 2>&1
    code=$?
    summary=$(grep -E '^[0-9]+% tests passed' "$log")
    echo "pass $pass/$passes: exit code $code, $(($(date +%s) - started)) s, load average $(load): $summary"
    if [ "$code" != 0 ]; then
        sed -n '/The following tests FAILED/,$p' "$log"
        echo "pass $pass failed; its log: $log"
        exit 1
    fi
done
echo "$passes passes under load passed"
