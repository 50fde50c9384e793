#!/usr/bin/env bash
# Runs a window test executable on a virtual X display without a window manager, where
# "maximized" and window frames mean nothing unless the program sees to them itself.
#
# usage: run_on_virtual_display.sh <test executable> [its arguments...]
set -uo pipefail
here=$(dirname "$(realpath "$0")")
QT_QPA_PLATFORM=xcb exec "$here/with_virtual_display.sh" 1366x768 "$@"
