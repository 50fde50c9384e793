#!/usr/bin/env bash
# Runs a command on a virtual display of its own (Xvfb) and returns its exit code:
#     with_virtual_display.sh <width>x<height> <command> [arguments...]
#
# Used instead of xvfb-run -a (see lib/virtual_display.sh).
set -uo pipefail
[ $# -ge 2 ] || { echo "usage: $0 <width>x<height> <command> [arguments...]" >&2; exit 64; }
size=$1
shift
if ! command -v Xvfb >/dev/null || ! command -v xdpyinfo >/dev/null; then
    echo "SKIPPED: Xvfb or xdpyinfo is not installed (packages xvfb, x11-utils; see scripts/setup.sh)"
    exit 77
fi
source "$(dirname "$(realpath "$0")")/lib/virtual_display.sh"
work=$(mktemp -d)
VIRTUAL_DISPLAY_PID=""
trap 'kill $VIRTUAL_DISPLAY_PID 2>/dev/null; wait $VIRTUAL_DISPLAY_PID 2>/dev/null; rm -rf "$work"' EXIT
virtual_display_start "$size" "$work" || exit 1
"$@"
