#!/usr/bin/env bash
# Runs a window test executable on a virtual X display without a window manager, where
# "maximized" and window frames mean nothing unless the program sees to them itself.
#
# usage: run_on_virtual_display.sh <test executable> [its arguments...]
set -uo pipefail
if ! command -v xvfb-run >/dev/null; then
    echo "SKIPPED: xvfb-run is not installed (package xvfb; see scripts/setup.sh)"
    exit 77
fi
QT_QPA_PLATFORM=xcb exec xvfb-run -a -s "-screen 0 1366x768x24" "$@"
