#!/usr/bin/env bash
# Runs the message-box cases of a window test executable on a virtual X display under the
# openbox window manager, which minimises, raises and closes windows as a desktop does.
#
# usage: message_box_under_window_manager.sh <test executable>
set -uo pipefail
for tool in Xvfb openbox xdotool xprop xwininfo; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: '$tool' is not installed (packages xvfb, openbox, xdotool, x11-utils; see scripts/setup.sh)"
        exit 77
    fi
done
inner=$(cat <<'INNER'
wm_log=$(mktemp)
openbox --sm-disable >"$wm_log" 2>&1 &
wm=$!
# The window manager is up once it has claimed the root window (slow on a busy machine).
up=0
for _ in $(seq 1 200); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then up=1; break; fi
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.1
done
if [ $up -ne 1 ]; then
    echo "FAILED: openbox did not start:"
    cat "$wm_log"
    exit 1
fi
log=$(mktemp)
QT_QPA_PLATFORM=xcb QUILLFERN_WINDOW_MANAGER=openbox "$@" --gtest_filter='MessageBoxUnderWindowManager.*' 2>&1 | tee "$log"
code=${PIPESTATUS[0]}
# Cases that skipped or did not run at all checked nothing.
if [ "$code" -eq 0 ] && { grep -q '^\[  SKIPPED \]' "$log" || ! grep -q '^\[  PASSED  \] [1-9]' "$log"; }; then
    echo "FAILED: the cases did not run under the window manager"
    code=1
fi
rm -f "$log"
kill "$wm" 2>/dev/null
rm -f "$wm_log"
exit $code
INNER
)
exec "$(dirname "$(realpath "$0")")/with_virtual_display.sh" 1366x768 bash -c "$inner" inner "$@"
