#!/usr/bin/env bash
# End to end, in a private Internet with a phone connected: the real adb server of this
# namespace (its port 5037 is the namespace's own) reaches a fake phone on a loopback port; a
# signed package is downloaded, the install box answered Yes, and the phone then holds the
# package byte for byte. The server is killed at the end.
#
# usage: network_phone_install.sh <program> <artefact folder> <test tools folder> <source folder>
here=$(dirname "$(realpath "$0")")
source "$here/lib/private_internet.sh"
source "$here/lib/desktop.sh"
source "$here/lib/signed_packages.sh"
e2e_enter "$@"
command -v adb >/dev/null || e2e_skip "'adb' is not installed (see scripts/setup.sh)"
model="Quillfern Test Phone"
e2e_start_network
e2e_signed_body game.apk 300007
e2e_serve "* ok game.apk"

# --- The phone, connected to the namespace's adb server ---
"$E2E_TOOLS/e2e_fake_phone" "$E2E_WORK/on-the-phone.apk" "$model" >"$E2E_WORK/phone.out" 2>&1 &
e2e_pids+=($!)
e2e_wait_for 10 "the fake phone to listen" grep -q '^listening ' "$E2E_WORK/phone.out" || e2e_finish
phone_port=$(awk '/^listening / { print $2 }' "$E2E_WORK/phone.out")
serial=127.0.0.1:$phone_port
adb_here() {
    HOME=$E2E_WORK/home adb "$@"
}
mkdir -p "$E2E_WORK/home"
adb_here start-server >"$E2E_WORK/adb.out" 2>&1 || { e2e_fail "adb start-server: $(cat "$E2E_WORK/adb.out")"; e2e_finish; }
adb_here connect "$serial" >>"$E2E_WORK/adb.out" 2>&1
phone_listed() {
    adb_here devices | grep -qE "^$serial[[:space:]]+device\$"
}
e2e_wait_for 30 "the adb server to list the phone $serial" phone_listed || e2e_finish

# --- A download, and the install box answered Yes ---
e2e_start_display
e2e_start_program
page=$(e2e_open_catalog "$(e2e_wait_menu)") || e2e_finish
dialog=$(e2e_open_tile "$page" 480 2040) || e2e_finish
caption=$(xdotool getwindowname "$dialog")
saved=$(e2e_save_path "$caption") || { e2e_fail "no package in the catalog has the dialog \"$caption\""; e2e_finish; }
# The game as the box names it: the caption without "Download" and "Apk".
game=$(printf '%s' "$caption" | sed -E 's/^[[:space:]]*Download[[:space:]]+//; s/[[:space:]]+Apk[[:space:]]*$//')
e2e_start_download "$dialog"
e2e_answer_box 60 "Download complete."
e2e_wait_for 10 "$(basename "$saved") to be saved as verified" e2e_verified "$saved"
e2e_answer_box 60 "Install $game on $model?"
e2e_answer_box 60 "Installed on $model."
e2e_wait_for 10 "the phone to hold the package byte for byte" \
    e2e_same_file "$E2E_WORK/on-the-phone.apk" "$E2E_WORK/game.apk" &&
    echo "the phone holds $(basename "$saved") ($(stat -c %s "$E2E_WORK/on-the-phone.apk") bytes)"
e2e_shot installed
[ -z "$(e2e_window QuillfernGames)" ] || e2e_fail "a box is still open after the install"

e2e_exit_from_page "$page"
e2e_finish
