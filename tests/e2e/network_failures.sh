#!/usr/bin/env bash
# End to end, in a private Internet: downloads that fail, through the real windows. A dropped
# connection, an HTTP 404, a gzip body cut short and a certificate no authority vouches for
# each end in the failure box and the failure heading; no file is written, and an earlier
# file of the same name is left as it was.
#
# usage: network_failures.sh <program> <artefact folder> <test tools folder> <source folder>
here=$(dirname "$(realpath "$0")")
source "$here/lib/private_internet.sh"
source "$here/lib/desktop.sh"
e2e_enter "$@"
# The casino package's host answers with the untrusted certificate.
e2e_start_network dl4.example.net
e2e_body big.bin 300000
seq 1 60000 | gzip -c >"$E2E_WORK/text.gz"
e2e_serve "grand_theft drop big.bin" "rise_and 404" "injustice gzip-cut text.gz" "* ok big.bin"

# Earlier downloads of two of the packages.
e2e_program_folder
earlier=("2_grand_theft_auto_iii(KTZ).apk" "1_injustice_gods_among_us(KTZ).apk")
for name in "${earlier[@]}"; do
    echo "an earlier download of $name" >"$E2E_FILES/$name"
    cp "$E2E_FILES/$name" "$E2E_WORK/earlier-$name"
done
touch "$E2E_WORK/started"
e2e_start_display
e2e_start_program
page=$(e2e_open_catalog "$(e2e_wait_menu)") || e2e_finish

# Tile place, what the server does, and words the failure box must name.
cases=("480 2040|drop|connection was lost"
       "11760 2040|404|server answered 404"
       "480 6480|gzip cut short|connection was lost"
       "11760 6480|untrusted certificate|certificate")
for case in "${cases[@]}"; do
    IFS='|' read -r place fault reason <<<"$case"
    read -r left top <<<"$place"
    dialog=$(e2e_open_tile "$page" "$left" "$top") || continue
    echo "$fault: dialog \"$(xdotool getwindowname "$dialog")\""
    e2e_start_download "$dialog"
    e2e_answer_box 30 "Download failed:" "$reason"
    e2e_shot "failed-${fault// /-}"
    e2e_wait_for 10 "$fault: the dialog's heading to read \"Download failed.\"" e2e_shows "$dialog" "Download failed."
    e2e_close "$dialog"
    e2e_wait_gone "$dialog" 5 || e2e_fail "$fault: the dialog did not close"
done

for name in "${earlier[@]}"; do
    cmp -s "$E2E_FILES/$name" "$E2E_WORK/earlier-$name" || e2e_fail "the earlier $name was changed"
done
# Hidden partial bodies may stay for a later try; nothing may stand under a package's name.
written=$(e2e_final_files "$E2E_WORK/started")
[ -z "$written" ] || e2e_fail "failed downloads left files: $written"
grep -q 'full_house_casino.* ok' "$E2E_REQUESTS" &&
    e2e_fail "the casino package was fetched from the server the certificate check should refuse"
e2e_exit_from_page "$page"
e2e_finish
