#!/usr/bin/env bash
# Runs a command on a virtual display of its own (Xvfb) and returns its exit code:
#     with_virtual_display.sh <width>x<height> <command> [arguments...]
#
# Used instead of xvfb-run -a, which fails when tests run side by side: it picks a display
# number by looking for a free lock file, so two of them can pick the same one, and the
# second server then refuses to start. Here the server picks a free number itself and tells
# it (-displayfd). It also never resets (-noreset): a server resets when its last client
# leaves, and a client that connects during the reset (after a readiness check's own client
# left, say) is refused with "could not connect to display".
set -uo pipefail
[ $# -ge 2 ] || { echo "usage: $0 <width>x<height> <command> [arguments...]" >&2; exit 64; }
size=$1
shift
if ! command -v Xvfb >/dev/null || ! command -v xdpyinfo >/dev/null; then
    echo "SKIPPED: Xvfb or xdpyinfo is not installed (packages xvfb, x11-utils; see scripts/setup.sh)"
    exit 77
fi
work=$(mktemp -d)
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${size}x24" 3>"$work/display" >"$work/xvfb.out" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 300); do
    [ -s "$work/display" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "FAILED: Xvfb did not start: $(cat "$work/xvfb.out")"
    exit 1
fi
export DISPLAY=:$(head -n 1 "$work/display")
ready=0
for _ in $(seq 1 300); do
    xdpyinfo >/dev/null 2>&1 && { ready=1; break; }
    sleep 0.1
done
if [ "$ready" != 1 ]; then
    echo "FAILED: no client could connect to the display $DISPLAY: $(cat "$work/xvfb.out")"
    exit 1
fi
"$@"
