#!/usr/bin/env bash
# Downloads a body of SIZE_MB MiB (default 50) from a local server RUNS times (default 7),
# each run once with curl -o and once through a download dialog, one right after the other,
# taking turns at going first, so that a load on the machine weighs on both alike; prints the
# load, every run, the median wall times, their ratio and the dialog's peak memory over its
# idle baseline. Both are timed from the request to the file on disk; the dialog's time also
# holds the flush of the file to the disk before it is renamed into place (curl -o leaves the
# file in the operating system's cache).
#   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLFERN_BENCH=ON
#   cmake --build build-bench --target bench_download bench_download_server
#   bench/run_download_bench.sh build-bench
set -euo pipefail
build=${1:-build-bench}
size_mb=${SIZE_MB:-50}
runs=${RUNS:-7}
work=$(mktemp -d)
server_pid=
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT

"$build/bin/bench_download_server" "$size_mb" > "$work/port" &
server_pid=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
url="http://127.0.0.1:$(head -1 "$work/port")/body.bin"
export QT_QPA_PLATFORM=offscreen

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

mkdir -p "$work/program/File Download"
saved="$work/program/File Download/Clash.of.Clans.v7.200.19(KTZ).apk"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
fetch_with_curl() { curl_s=$(curl -s -o "$work/curl.bin" -w '%{time_total}' "$url"); }
fetch_with_dialog() {
    line=$("$build/bin/bench_download" "$url" "$work/program" ${CHUNKS_PER_YIELD:-} 2>/dev/null)
}
for run in $(seq "$runs"); do
    if [ $((run % 2)) -eq 1 ]; then
        fetch_with_curl
        fetch_with_dialog
    else
        fetch_with_dialog
        fetch_with_curl
    fi
    echo "$curl_s" >> "$work/curl.times"
    echo "$line" >> "$work/dialog.log"
    echo "run $run: curl ${curl_s} s, dialog $line"
done
cmp -s "$work/curl.bin" "$saved" && echo "saved package identical to curl's copy"
sed -E 's/.*seconds=([0-9.]+).*/\1/' "$work/dialog.log" | median > "$work/dialog_median"
median < "$work/curl.times" > "$work/curl_median"

curl_s=$(cat "$work/curl_median")
dialog_s=$(cat "$work/dialog_median")
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "body: ${size_mb} MiB, runs: $runs"
echo "curl median:   ${curl_s} s"
echo "dialog median: ${dialog_s} s"
awk -v c="$curl_s" -v d="$dialog_s" 'BEGIN { printf "ratio dialog/curl (medians): %.2f\n", d / c }'
sed -E 's/.*peak_over_baseline_mib=([0-9.]+).*/\1/' "$work/dialog.log" | median |
    awk '{ printf "dialog peak memory over idle baseline (median): %.1f MiB\n", $1 }'
