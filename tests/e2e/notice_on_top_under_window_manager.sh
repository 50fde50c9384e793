#!/usr/bin/env bash
# End to end, under a window manager (openbox) on a machine without a network: the notice that
# the connection check failed must stand above the start-up window that opened it, whole and
# readable, although the start-up window is shown after it.
#
# usage: notice_on_top_under_window_manager.sh <program> <artefact folder> <test tools folder>
#                                              <source folder>
here=$(dirname "$(realpath "$0")")
source "$here/lib/private_internet.sh"
source "$here/lib/desktop.sh"
command -v openbox >/dev/null || e2e_skip "'openbox' is not installed (see scripts/setup.sh)"
command -v xprop >/dev/null || e2e_skip "'xprop' is not installed (package x11-utils)"
e2e_enter "$@"
# No e2e_start_network: the namespace has no network at all, so the check fails.
e2e_start_display

openbox --sm-disable >"$E2E_WORK/openbox.out" 2>&1 &
e2e_pids+=($!)
wm_up=0
for _ in $(seq 1 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && { wm_up=1; break; }
    sleep 0.1
done
[ "$wm_up" = 1 ] || { e2e_fail "openbox did not start: $(cat "$E2E_WORK/openbox.out")"; e2e_finish; }

e2e_start_program

# A client window by its caption (under a window manager the frames hold the captions' clients).
client() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}
# The window manager's stacking order of its clients, bottom to top, as decimal ids.
stacking() {
    xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null |
        grep -oE '0x[0-9a-f]+' | while read -r id; do printf '%d\n' "$id"; done
}
# Whether the notice stands above the start-up window in the stacking order.
notice_above() {
    stacking | awk -v s="$1" -v n="$2" '$1 == s { si = NR } $1 == n { ni = NR }
                                        END { exit !(si && ni && ni > si) }'
}

startup="" notice=""
for _ in $(seq 1 300); do
    startup=$(client "Sample Multi-GIF Viewer")
    notice=$(client "Connection Lost!")
    [ -n "$startup" ] && [ -n "$notice" ] && break
    sleep 0.1
done
if [ -z "$startup" ] || [ -z "$notice" ]; then
    e2e_fail "the start-up window ($startup) and the notice ($notice) did not both appear"
    e2e_finish
fi

# The start-up window may still be mapped and stacked after the notice: wait until the window
# manager has settled both, then the notice must be the upper one.
above=0
for _ in $(seq 1 50); do
    notice_above "$startup" "$notice" && { above=1; break; }
    sleep 0.1
done
# The start-up window has painted its text: it had every chance to come up over the notice.
wait_for_startup_text() {
    local _
    for _ in $(seq 1 50); do
        e2e_shows "$startup" "Android Games" && return 0
        sleep 0.2
    done
    return 1
}
wait_for_startup_text || e2e_fail "the start-up window never showed its artwork's \"Android Games\""
notice_above "$startup" "$notice" || above=0
e2e_shot notice-on-top
[ "$above" = 1 ] || e2e_fail "the start-up window is stacked over the notice: $(stacking | tr '\n' ' ')"
e2e_shows "$notice" "You Do Not Have An Internet Connection!" ||
    e2e_fail "the notice reads \"$(e2e_read "$notice" | tr '\n' ' ')\", not its whole text"

# The notice still ends the program, with exit code 0.
e2e_wait_program_end 60
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "the program's exit code is '$E2E_EXIT_CODE', expected 0"
e2e_finish
