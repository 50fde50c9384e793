#!/usr/bin/env bash
# End to end, the Windows program under Wine in the private Internet: downloads that fail,
# through the real windows. A dropped connection, an HTTP 404, a gzip body cut short and a
# certificate no authority vouches for each end in the failure box and the failure heading;
# no file is written, and an earlier file of the same name is left as it was. The first three
# are tried on the same package, one after the other, so each try meets what the one before
# left (its hidden partial body); that package's dialog has a taskbar button and so no title
# bar. The casino package's dialog has one, which Wine draws inside the window, so its clicks
# are aimed below it.
#
# usage: wine_download_failures.sh <QuillfernGames.exe> <artefact folder> <test tools folder> <source folder>
here=$(dirname "$(realpath "$0")")
source "$here/lib/private_internet.sh"
source "$here/lib/desktop.sh"
source "$here/lib/wine.sh"
e2e_wine_enter "$@"
# The casino package's host answers with the untrusted certificate.
e2e_start_network dl4.example.net
e2e_body big.bin 300000
seq 1 60000 | gzip -c >"$E2E_WORK/text.gz"

e2e_program_folder
earlier="2_grand_theft_auto_iii(KTZ).apk"
echo "an earlier download of $earlier" >"$E2E_FILES/$earlier"
cp "$E2E_FILES/$earlier" "$E2E_WORK/earlier"
touch "$E2E_WORK/started"
e2e_start_display
e2e_start_program
page=$(e2e_open_catalog "$(e2e_wait_menu)") || e2e_finish

# Tile place, dialog caption, its client size when Wine draws a title bar over it, what the
# server does with the package, and words the failure box must name. Wine tells a refused
# certificate as a failed handshake, so its box names the secure connection, not the
# certificate (WinHTTP on Windows, and the Linux program, name the certificate).
gta="480 2040|Download Grand Theft Auto 3|"
cases=("$gta|drop|grand_theft drop big.bin|connection was lost"
       "$gta|404|grand_theft 404|server answered 404"
       "$gta|gzip cut short|grand_theft gzip-cut text.gz|connection was lost"
       "11760 6480|FullHouse Casino Apk|4665 2415|untrusted certificate||secure connection")
for case in "${cases[@]}"; do
    IFS='|' read -r place caption client fault rule reason <<<"$case"
    read -r left top <<<"$place"
    e2e_serve ${rule:+"$rule"} "* ok big.bin"
    # Waited for by its caption, as a new window may be one of another program's.
    e2e_click "$page" $((left + 1500)) $((top + 1500)) page
    dialog=$(e2e_wait_window "$caption" 10) || { e2e_fail "$fault: the tile opened no dialog"; continue; }
    e2e_drawn "$dialog" 20 || continue
    if [ -n "$client" ]; then
        read -r width height <<<"$client"
        e2e_wine_client_click "$dialog" "$width" "$height" $((1620 + 660)) $((1680 + 180))
    else
        e2e_start_download "$dialog"
    fi
    e2e_answer_box 30 "Download failed:" "$reason"
    e2e_shot "wine-failed-${fault// /-}"
    e2e_wait_for 10 "$fault: the dialog's heading to read \"Download failed.\"" e2e_shows "$dialog" "Download failed."
    e2e_close "$dialog"
    e2e_wait_gone "$dialog" 5 || e2e_fail "$fault: the dialog did not close"
done

for fault in drop 404 gzip-cut; do
    grep -q "grand_theft.* $fault\$" "$E2E_REQUESTS" || e2e_fail "the package was not requested for the $fault"
done
grep -q 'full_house_casino.* ok' "$E2E_REQUESTS" &&
    e2e_fail "the casino package was fetched from the server the certificate check should refuse"
cmp -s "$E2E_FILES/$earlier" "$E2E_WORK/earlier" || e2e_fail "the earlier $earlier was changed"
# Hidden partial bodies may stay for a later try; nothing may stand under a package's name.
written=$(e2e_final_files "$E2E_WORK/started")
[ -z "$written" ] || e2e_fail "failed downloads left files: $written"
e2e_exit_from_page "$page"
e2e_finish
