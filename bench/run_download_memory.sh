#!/usr/bin/env bash
# Peak resident memory of a download dialog over its idle baseline for very large bodies
# (default 1 GiB and 5 GiB; 5 GiB goes past every 32-bit size and offset). Needs free disk
# space for the body; takes minutes, so it is not part of any automatic run.
#   bench/run_download_memory.sh build-bench [sizes in MiB...]
set -euo pipefail
build=${1:-build-bench}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1024 5120)
runs=${RUNS:-3}
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
server_pid=
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for size_mb in "${sizes[@]}"; do
    "$build/bin/bench_download_server" "$size_mb" > "$work/port" &
    server_pid=$!
    for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
    url="http://127.0.0.1:$(head -1 "$work/port")/body.bin"
    rm -f "$work/peaks"
    for run in $(seq "$runs"); do
        rm -rf "$work/program" && mkdir -p "$work/program/File Download"
        line=$("$build/bin/bench_download" "$url" "$work/program" 2>/dev/null)
        echo "$size_mb MiB run $run: $line"
        bytes=$(sed -E 's/.*bytes=([0-9]+).*/\1/' <<< "$line")
        [ "$bytes" -eq $((size_mb * 1024 * 1024)) ] || echo "  saved $bytes bytes, not the whole body"
        sed -E 's/.*peak_over_baseline_mib=([0-9.]+).*/\1/' <<< "$line" >> "$work/peaks"
    done
    kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=
    rm -f "$work/port"
    median < "$work/peaks" |
        awk -v s="$size_mb" '{ printf "%s MiB: peak memory over idle baseline (median): %.1f MiB\n", s, $1 }'
done
