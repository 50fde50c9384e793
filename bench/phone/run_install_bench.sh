#!/usr/bin/env bash
# Installs one package to the tests' fake phone through the real adb server, in every run once
# with the ADB client (bench_device_install) and once with `adb install`, the two taking turns
# at going first; every received package is compared with the file. Prints the load before
# and after, every run, the medians and their ratio. Measures; asserts nothing.
#
#     bench/phone/run_install_bench.sh <bench build dir> [runs, default 9] [MiB, default 32]
#
# The adb server runs on a private port with a home folder of its own and is killed after.
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-9}
mib=${3:-32}
adb=$(command -v adb || true)
if [ -z "$adb" ]; then
    echo "adb is not installed (Debian package adb)" >&2
    exit 77
fi

work=$(mktemp -d)
fake=""
port=""
cleanup() {
    [ -n "$fake" ] && kill "$fake" 2>/dev/null && wait "$fake" 2>/dev/null || true
    [ -n "$port" ] && "$adb" -P "$port" kill-server >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work/home
mkdir -p "$HOME"

# Waits for a condition (a command that succeeds), at most $1 seconds.
wait_for() {
    local limit=$1
    shift
    local deadline=$((SECONDS + limit))
    until "$@"; do
        [ $SECONDS -lt $deadline ] || { echo "gave up waiting for: $*" >&2; return 1; }
        sleep 0.05
    done
}

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$adb" -P "$port" start-server >/dev/null 2>&1
head -c $((mib * 1024 * 1024)) /dev/urandom > "$work/game.apk"
size=$(stat -c %s "$work/game.apk")

"$build/bin/bench_fake_adb_device" "$work/received.apk" > "$work/device.log" &
fake=$!
wait_for 10 grep -q '^port ' "$work/device.log"
serial=127.0.0.1:$(sed -n 's/^port //p' "$work/device.log")
"$adb" -P "$port" connect "$serial" >/dev/null
listed() { "$adb" -P "$port" devices | grep -q "^$serial[[:space:]]*device$"; }
wait_for 30 listed

now_ns() { date +%s%N; }
# Runs one install and prints its wall time in ms; checks the phone got the file whole.
timed_install() {
    local start end before
    # Runs in a subshell of its caller: the phone's own log counts the installs.
    before=$(grep -c '^installed ' "$work/device.log" || true)
    start=$(now_ns)
    case $1 in
        client) "$build/bin/bench_device_install" "$port" "$serial" "$work/game.apk" > "$work/out.txt" 2>&1 ;;
        adb) "$adb" -P "$port" -s "$serial" install "$work/game.apk" > "$work/out.txt" 2>&1 ;;
    esac
    end=$(now_ns)
    grep -q Success "$work/out.txt" || { echo "$1 install failed: $(cat "$work/out.txt")" >&2; return 1; }
    answered() { [ "$(grep -c '^installed ' "$work/device.log")" -gt "$before" ]; }
    wait_for 30 answered
    cmp -s "$work/received.apk" "$work/game.apk" || { echo "$1: the phone got other bytes" >&2; return 1; }
    echo $(((end - start) / 1000000))
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg); package: $size bytes; runs: $runs"
# One untimed install of each first: the server and the page cache warm up.
timed_install client >/dev/null
timed_install adb >/dev/null
client_ms=()
adb_ms=()
for run in $(seq 1 "$runs"); do
    if [ $((run % 2)) -eq 1 ]; then
        c=$(timed_install client); a=$(timed_install adb)
    else
        a=$(timed_install adb); c=$(timed_install client)
    fi
    client_ms+=("$c")
    adb_ms+=("$a")
    echo "run $run: client $c ms, adb install $a ms"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

median() { printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
cm=$(median "${client_ms[@]}")
am=$(median "${adb_ms[@]}")
awk -v c="$cm" -v a="$am" -v s="$size" 'BEGIN {
    printf "median: client %.0f ms (%.1f MB/s), adb install %.0f ms (%.1f MB/s)\n", c, s / c / 1000, a, s / a / 1000
    printf "client speed / adb install speed: %.2f\n", a / c
}'
