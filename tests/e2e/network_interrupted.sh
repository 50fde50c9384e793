#!/usr/bin/env bash
# End to end, in a private Internet: a dialog closed in the middle of a slow download and
# opened again downloads the (signed) package whole and saves it checked; and Exit while two
# downloads run ends the program with exit code 0, leaving no file under a package's name.
#
# usage: network_interrupted.sh <program> <artefact folder> <test tools folder> <source folder>
here=$(dirname "$(realpath "$0")")
source "$here/lib/private_internet.sh"
source "$here/lib/desktop.sh"
source "$here/lib/signed_packages.sh"
e2e_enter "$@"
e2e_start_network
e2e_body big.apk 400000
e2e_signed_body whole.apk 200003
e2e_serve "* slow big.apk 2048"
e2e_start_display
e2e_start_program
page=$(e2e_open_catalog "$(e2e_wait_menu)") || e2e_finish
touch "$E2E_WORK/started"

# slow_requests_since <log lines before> <count>: whether the server has begun to send at
# least <count> slow bodies since then.
slow_requests_since() {
    [ "$(tail -n +"$(($1 + 1))" "$E2E_REQUESTS" | grep -c ' slow$')" -ge "$2" ]
}

# Closed while the body trickles in (20 KB/s, 20 s for the whole), then opened again.
dialog=$(e2e_open_tile "$page" 480 2040) || e2e_finish
caption=$(xdotool getwindowname "$dialog")
saved=$(e2e_save_path "$caption") || { e2e_fail "no package in the catalog has the dialog \"$caption\""; e2e_finish; }
e2e_start_download "$dialog"
e2e_wait_for 20 "the server to begin sending the slow body" slow_requests_since 0 1
e2e_shot slow-download
e2e_close "$dialog"
e2e_wait_gone "$dialog" 5 || e2e_fail "the dialog did not close during its download"
[ -z "$(e2e_window QuillfernGames)" ] || e2e_fail "closing the dialog showed a message box"
e2e_serve "* ok whole.apk"
dialog=$(e2e_open_tile "$page" 480 2040) || e2e_finish
e2e_start_download "$dialog"
e2e_answer_box 60 "Download complete."
e2e_wait_for 10 "$(basename "$saved") to be the server's whole body after reopening" \
    e2e_same_file "$saved" "$E2E_WORK/whole.apk"
e2e_wait_for 10 "$(basename "$saved") to be saved as verified" e2e_verified "$saved"
e2e_close "$dialog"
e2e_wait_gone "$dialog" 5

# Exit while two downloads trickle.
rm -f "$saved"
touch "$E2E_WORK/second-part"
requests_before=$(wc -l <"$E2E_REQUESTS")
e2e_serve "* slow big.apk 1024"
first=$(e2e_open_tile "$page" 480 2040) || e2e_finish
e2e_start_download "$first"
second=$(e2e_open_tile "$page" 11760 2040) || e2e_finish
e2e_start_download "$second"
e2e_wait_for 20 "the server to begin sending both slow bodies" slow_requests_since "$requests_before" 2
e2e_shot two-downloads
e2e_exit_from_page "$page"
# The hidden partial bodies stay for the next try; nothing may stand under a package's name.
left=$(e2e_final_files "$E2E_WORK/second-part")
[ -z "$left" ] || e2e_fail "files left under final names after Exit during downloads: $left"
e2e_finish
