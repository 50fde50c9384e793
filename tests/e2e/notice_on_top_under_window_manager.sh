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

# The notice ends the program 15 s after it opened, and on a busy machine reading text off the
# screen takes seconds: so each look takes, at one moment, the stacking, both windows' places
# and a screenshot, and the text is read off that screenshot afterwards.
look() {
    local name=$1
    stacking >"$E2E_WORK/$name.stacking" &&
        e2e_geometry "$startup" >"$E2E_WORK/$name.startup" &&
        e2e_geometry "$notice" >"$E2E_WORK/$name.notice" &&
        import -window root "$E2E_WORK/$name.png" 2>/dev/null
}
# read_in <look> <startup | notice>: the text of that window in the look's screenshot.
read_in() {
    local X Y WIDTH HEIGHT
    eval "$(cat "$E2E_WORK/$1.$2")"
    convert "$E2E_WORK/$1.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -colorspace Gray \
        -resize 300% png:- | tesseract stdin stdout 2>/dev/null
}
letters_of() { printf '%s' "$1" | e2e_letters; }

# Looks until one shows the start-up window's own artwork text "Android Games": by then it has
# painted and had every chance to come up over the notice. The window manager may still be
# settling both windows, so that look's stacking is the one that counts.
painted=""
for attempt in $(seq 1 40); do
    look "look-$attempt" || break
    if [[ $(read_in "look-$attempt" startup | e2e_letters) == *"$(letters_of "Android Games")"* ]]; then
        painted=look-$attempt
        break
    fi
    sleep 0.2
done
if [ -z "$painted" ]; then
    e2e_fail "the start-up window never showed its artwork's \"Android Games\" while the notice was open"
    e2e_finish
fi
cp "$E2E_WORK/$painted.png" "$E2E_ARTEFACTS/notice-on-top.png"
awk -v s="$startup" -v n="$notice" '$1 == s { si = NR } $1 == n { ni = NR }
    END { exit !(si && ni && ni > si) }' "$E2E_WORK/$painted.stacking" ||
    e2e_fail "the start-up window is stacked over the notice: $(tr '\n' ' ' <"$E2E_WORK/$painted.stacking")"
notice_text=$(read_in "$painted" notice)
[[ $(letters_of "$notice_text") == *"$(letters_of "You Do Not Have An Internet Connection!")"* ]] ||
    e2e_fail "the notice reads \"$(printf '%s' "$notice_text" | tr '\n' ' ')\", not its whole text"

# The notice still ends the program, with exit code 0.
e2e_wait_program_end 60
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "the program's exit code is '$E2E_EXIT_CODE', expected 0"
e2e_finish
