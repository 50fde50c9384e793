#!/usr/bin/env bash
# End to end, the Windows program under Wine on a machine without a network: the connection
# check fails, the notice "Connection Lost!" comes up over the start-up window, and the
# program ends by itself 15 s after the notice opened, with exit code 0.
#
# usage: wine_offline_start.sh <QuillfernGames.exe> <artefact folder> <test tools folder> <source folder>
here=$(dirname "$(realpath "$0")")
source "$here/lib/private_internet.sh"
source "$here/lib/desktop.sh"
source "$here/lib/wine.sh"
e2e_wine_enter "$@"
# No e2e_start_network: not even the loopback device is up, so no name resolves.
e2e_start_display
e2e_start_program

startup=$(e2e_wait_startup 90) || e2e_finish
if ! notice=$(e2e_wait_window "Connection Lost!" 60); then
    e2e_fail "the no-connection notice did not appear"
    e2e_finish
fi
notice_seen=$(date +%s.%N)
e2e_drawn "$notice" 20
stacking=$(e2e_windows)
awk -v s="$startup" -v n="$notice" '$1 == s { si = NR } $1 == n { ni = NR }
    END { exit !(si && ni && ni > si) }' <<<"$stacking" ||
    e2e_fail "the notice is not over the start-up window: $(tr '\n' ' ' <<<"$stacking")"
e2e_wait_for 20 "the notice to read \"You Do Not Have An Internet Connection!\"" \
    e2e_shows "$notice" "You Do Not Have An Internet Connection!"
e2e_shot wine-offline-notice

e2e_wait_program_end 60
ended=$(date +%s.%N)
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "the program's exit code is '$E2E_EXIT_CODE', expected 0"
# The notice's 15 s run from its load step, before it was seen; its end is seen at once.
since_start=$(awk -v a="$E2E_PROGRAM_START" -v b="$ended" 'BEGIN { printf "%.1f", b - a }')
since_notice=$(awk -v a="$notice_seen" -v b="$ended" 'BEGIN { printf "%.1f", b - a }')
echo "the program ended ${since_start} s after it started, ${since_notice} s after the notice was seen"
awk -v s="$since_start" 'BEGIN { exit !(s >= 15) }' ||
    e2e_fail "the program ended ${since_start} s after it started, before the notice's 15 s"
awk -v s="$since_notice" 'BEGIN { exit !(s < 30) }' ||
    e2e_fail "the program ended ${since_notice} s after the notice was seen; it is due 15 s after the notice opened"
e2e_finish
