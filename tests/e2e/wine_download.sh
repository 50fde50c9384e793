#!/usr/bin/env bash
# End to end, the Windows program under Wine in the private Internet: the connection check is
# answered, the start-up window hands over to the main menu, catalog page 1 opens, and one
# tile's "Download!" saves a signed package over HTTPS (the run's test authority trusted)
# into File Download\, equal to the server's body and checked, after its completion box is
# answered. Exit on page 1 then ends the program with exit code 0.
#
# usage: wine_download.sh <QuillfernGames.exe> <artefact folder> <test tools folder> <source folder>
here=$(dirname "$(realpath "$0")")
source "$here/lib/private_internet.sh"
source "$here/lib/desktop.sh"
source "$here/lib/signed_packages.sh"
source "$here/lib/wine.sh"
e2e_wine_enter "$@"
e2e_start_network
e2e_signed_body body.apk 180000
e2e_serve "* ok body.apk"
e2e_program_folder
touch "$E2E_WORK/started"
e2e_start_display
e2e_start_program

startup=$(e2e_wait_startup 90) || e2e_finish
e2e_wait_for 20 "the probe's request to reach the server" test -s "$E2E_REQUESTS"
[ "$(head -n 1 "$E2E_REQUESTS")" = "/ ok" ] ||
    e2e_fail "the probe did not ask the server for / (requests: $(tr '\n' ' ' <"$E2E_REQUESTS"))"
menu=$(e2e_wait_menu) || e2e_finish
[ -z "$(e2e_window "Connection Lost!")" ] || e2e_fail "the no-connection notice opened"
page=$(e2e_open_catalog "$menu") || e2e_finish
e2e_shot wine-page-1

dialog=$(e2e_open_tile "$page" 480 2040) || e2e_finish
caption=$(xdotool getwindowname "$dialog")
echo "dialog \"$caption\""
saved=$(e2e_save_path "$caption") || { e2e_fail "no package in the catalog has the dialog \"$caption\""; e2e_finish; }
case $saved in
    "$E2E_FILES"/*) ;;
    *) e2e_fail "the tile on page 1 saves to $saved, not into File Download" ;;
esac
e2e_start_download "$dialog"
e2e_answer_box 60 "Download complete."
e2e_shot wine-download-complete
if e2e_wait_for 10 "$(basename "$saved") to be saved equal to the server's body" \
    e2e_same_file "$saved" "$E2E_WORK/body.apk"; then
    echo "$(basename "$saved") equals the server's body ($(stat -c %s "$saved") bytes)"
fi
e2e_wait_for 10 "$(basename "$saved") to be saved as verified" e2e_verified "$saved"
grep -q '^/s/.* ok$' "$E2E_REQUESTS" || e2e_fail "the package was not requested (requests: $(tr '\n' ' ' <"$E2E_REQUESTS"))"
written=$(e2e_final_files "$E2E_WORK/started")
wanted=$( (e2e_verified_files "$saved"; e2e_signer_pins) | sort)
[ "$written" = "$wanted" ] ||
    e2e_fail "the program wrote under final names: $(echo $written); expected the package with its checksum and report, and the signer pins: $(echo $wanted)"
e2e_close "$dialog"
e2e_wait_gone "$dialog" 5 || e2e_fail "the dialog did not close"

e2e_exit_from_page "$page"
e2e_finish
