#!/usr/bin/env bash
# End to end, the Windows program under Wine in the private Internet: downloads that fail,
# through the real windows. A dropped connection and an HTTP 404 each end in the failure box
# and the failure heading; no file is written, and an earlier file of the same name is left
# as it was. Both are tried on the same package, the 404 after the drop, so the second try
# meets what the first left (its hidden partial body): its dialog has a taskbar button and so
# no title bar that Wine would draw over the designed places the clicks are aimed at.
#
# usage: wine_download_failures.sh <QuillfernGames.exe> <artefact folder> <test tools folder> <source folder>
here=$(dirname "$(realpath "$0")")
source "$here/lib/private_internet.sh"
source "$here/lib/desktop.sh"
source "$here/lib/wine.sh"
e2e_wine_enter "$@"
e2e_start_network
e2e_body big.bin 300000

e2e_program_folder
earlier="2_grand_theft_auto_iii(KTZ).apk"
echo "an earlier download of $earlier" >"$E2E_FILES/$earlier"
cp "$E2E_FILES/$earlier" "$E2E_WORK/earlier"
touch "$E2E_WORK/started"
e2e_start_display
e2e_start_program
page=$(e2e_open_catalog "$(e2e_wait_menu)") || e2e_finish

# What the server does with the package, and words the failure box must name.
cases=("drop|grand_theft drop big.bin|connection was lost"
       "404|grand_theft 404|server answered 404")
for case in "${cases[@]}"; do
    IFS='|' read -r fault rule reason <<<"$case"
    e2e_serve "$rule" "* ok big.bin"
    # Waited for by its caption: Wine maps a window or two of its own, unnamed, when the
    # earlier dialog closes, and any new window may be one of them.
    e2e_click "$page" $((480 + 1500)) $((2040 + 1500)) page
    dialog=$(e2e_wait_window "Download Grand Theft Auto 3" 10) || { e2e_fail "$fault: the tile opened no dialog"; continue; }
    e2e_drawn "$dialog" 20 || continue
    e2e_start_download "$dialog"
    e2e_answer_box 30 "Download failed:" "$reason"
    e2e_shot "wine-failed-$fault"
    e2e_wait_for 10 "$fault: the dialog's heading to read \"Download failed.\"" e2e_shows "$dialog" "Download failed."
    e2e_close "$dialog"
    e2e_wait_gone "$dialog" 5 || e2e_fail "$fault: the dialog did not close"
done

for fault in drop 404; do
    grep -q "grand_theft.* $fault\$" "$E2E_REQUESTS" || e2e_fail "the package was not requested for the $fault"
done
cmp -s "$E2E_FILES/$earlier" "$E2E_WORK/earlier" || e2e_fail "the earlier $earlier was changed"
# Hidden partial bodies may stay for a later try; nothing may stand under a package's name.
written=$(e2e_final_files "$E2E_WORK/started")
[ -z "$written" ] || e2e_fail "failed downloads left files: $written"
e2e_exit_from_page "$page"
e2e_finish
