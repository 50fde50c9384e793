#!/usr/bin/env bash
# Downloads a body of SIZE_MB (default 50) from a local server RUNS times (default 5) with curl
# and with a download dialog, and prints the median wall times, their ratio and the dialog's
# peak memory against the body size.
#   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLFERN_BENCH=ON
#   cmake --build build-bench --target bench_download bench_download_server
#   bench/run_download_bench.sh build-bench
set -euo pipefail
build=${1:-build-bench}
size_mb=${SIZE_MB:-50}
runs=${RUNS:-5}
work=$(mktemp -d)
trap 'kill "$server_pid" 2>/dev/null || true; rm -rf "$work"' EXIT

"$build/bin/bench_download_server" "$size_mb" > "$work/port" &
server_pid=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
url="http://127.0.0.1:$(head -1 "$work/port")/body.bin"

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for _ in $(seq "$runs"); do
    curl -s -o "$work/curl.bin" -w '%{time_total}\n' "$url"
done | median > "$work/curl_median"

mkdir -p "$work/program/File Download"
for _ in $(seq "$runs"); do
    "$build/bin/bench_download" "$url" "$work/program" ${YIELD_US:-} | tee -a "$work/dialog.log" |
        sed -E 's/.*seconds=([0-9.]+).*/\1/'
done | median > "$work/dialog_median"
cmp -s "$work/curl.bin" "$work/program/File Download/Clash.of.Clans.v7.200.19(KTZ).apk" &&
    echo "saved package identical to curl's copy"

curl_s=$(cat "$work/curl_median")
dialog_s=$(cat "$work/dialog_median")
echo "body: ${size_mb} MiB, runs: $runs"
echo "curl median:   ${curl_s} s"
echo "dialog median: ${dialog_s} s"
awk -v c="$curl_s" -v d="$dialog_s" 'BEGIN { printf "ratio dialog/curl: %.2f\n", d / c }'
sed -E 's/.*peak_over_baseline_ratio=([0-9.]+).*/\1/' "$work/dialog.log" | median |
    awk '{ printf "peak memory over baseline / body size (median): %.2f\n", $1 }'
tail -1 "$work/dialog.log"
