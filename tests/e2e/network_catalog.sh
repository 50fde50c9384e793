#!/usr/bin/env bash
# End to end, in a private Internet: the start-up window's probe is answered, so it says it is
# connected, opens no notice and hands over to the main menu after 20 s. From the menu the
# catalog is walked page by page with NEXT and back with BACK; on every page one tile opens its
# dialog and "Download!" saves a signed package that must equal the server's body byte for
# byte, checked, with its checksum and report beside it.
# Exit on page 1 then ends the program with exit code 0.
#
# usage: network_catalog.sh <program> <artefact folder> <test tools folder> <source folder>
here=$(dirname "$(realpath "$0")")
source "$here/lib/private_internet.sh"
source "$here/lib/desktop.sh"
source "$here/lib/signed_packages.sh"
e2e_enter "$@"
e2e_start_network
e2e_start_display
e2e_start_program

# Captions, NEXT buttons and the tile used on each page (places from the page design).
captions=("" "Game Android " "Game Android " "GameAndroid" "AndroidGame" "Game Android" "Game Android" "Form2")
next_left=(0 11760 11760 11880 11760 11760 11760 11760)
tiles=("" "480 2040" "11760 2040" "360 6720" "11760 6720" "360 2040" "11760 2040" "11760 6720")

# --- Start-up with the probe answered ---
startup=$(e2e_wait_startup 60) || e2e_finish
shown=$(date +%s.%N)
# The probe's answer comes well before the 20-second hand-over.
e2e_wait_for 15 "the start-up window to say \"Your Computer Is Connected To Internet!\"" \
    e2e_shows "$startup" "Your Computer Is Connected To Internet!"
e2e_shot startup-connected
[ "$(head -n 1 "$E2E_REQUESTS")" = "/ ok" ] || e2e_fail "the probe did not ask the server for / (requests: $(tr '\n' ' ' <"$E2E_REQUESTS"))"
if ! menu=$(e2e_wait_window "Quillfern Games" 40); then
    e2e_fail "the main menu did not appear"
    e2e_finish
fi
menu_seen=$(date +%s.%N)
# Seeing a window takes a look at the screen, seconds on a busy machine, and the start-up
# window is shown only after its probe, while its 20-second timer runs from its load step.
# So: the menu cannot come sooner than 20 s after the program started, and it is seen within
# 20 s of the start-up window plus what a busy machine adds to the hand-over and the looks.
since_start=$(awk -v a="$E2E_PROGRAM_START" -v b="$menu_seen" 'BEGIN { printf "%.1f", b - a }')
since_shown=$(awk -v a="$shown" -v b="$menu_seen" 'BEGIN { printf "%.1f", b - a }')
echo "the main menu appeared ${since_start} s after the program started, ${since_shown} s after the start-up window"
awk -v s="$since_start" 'BEGIN { exit !(s >= 20) }' ||
    e2e_fail "the hand-over came ${since_start} s after the program started; it is due 20 s after the start-up window's load"
awk -v s="$since_shown" 'BEGIN { exit !(s < 35) }' ||
    e2e_fail "the hand-over came ${since_shown} s after the start-up window showed; it is due 20 s after its load"
[ -z "$(e2e_window "Connection Lost!")" ] || e2e_fail "the no-connection notice opened"
e2e_windows | grep -q "^$startup " && e2e_fail "the start-up window is still shown over the menu"
kill -0 "$E2E_PROGRAM_PID" 2>/dev/null || e2e_fail "the program ended instead of handing over"
e2e_shot main-menu

# --- Catalog: NEXT through every page, a download on each ---
touch "$E2E_WORK/started"
expected=()
e2e_click "$menu" $((360 + 3300)) $((2640 + 2600)) menu
previous=$menu
for page in 1 2 3 4 5 6 7; do
    if ! window=$(e2e_wait_window "${captions[page]}" 20 "$previous"); then
        e2e_fail "page $page did not open"
        e2e_finish
    fi
    e2e_wait_gone "$previous" 5 || e2e_fail "the window before page $page stayed open"
    previous=$window
    e2e_drawn "$window" 20 || e2e_finish
    e2e_shot "page-$page"

    body="body-$page.apk"
    e2e_signed_body "$body" $((150000 + page * 4099))
    e2e_serve "* ok $body"
    before=$(e2e_window_ids)
    read -r left top <<<"${tiles[page]}"
    e2e_click "$window" $((left + 1500)) $((top + 1500)) page
    if ! dialog=$(e2e_new_window "$before" 10); then
        e2e_fail "the tile on page $page opened no dialog"
        continue
    fi
    caption=$(xdotool getwindowname "$dialog")
    echo "page $page: dialog \"$caption\""
    # One package is saved in the program folder itself, the others in File Download.
    if ! saved=$(e2e_save_path "$caption"); then
        e2e_fail "page $page: no package in the catalog has the dialog \"$caption\""
        continue
    fi
    expected+=("$saved")
    e2e_drawn "$dialog" 20
    e2e_start_download "$dialog"
    e2e_answer_box 60 "Download complete."
    if e2e_wait_for 10 "page $page: $(basename "$saved") to be saved equal to the server's body" \
        e2e_same_file "$saved" "$E2E_WORK/$body"; then
        echo "page $page: $(basename "$saved") equals the server's body ($(stat -c %s "$saved") bytes)"
    fi
    e2e_wait_for 10 "page $page: $(basename "$saved") to be saved as verified" e2e_verified "$saved"
    [ "$page" -lt 7 ] && e2e_click "$window" $((next_left[page] + 1000)) 1740 page
done

# --- and back with BACK ---
for page in 6 5 4 3 2 1; do
    e2e_click "$previous" 7600 1740 page
    if ! window=$(e2e_wait_window "${captions[page]}" 20 "$previous"); then
        e2e_fail "BACK did not lead to page $page"
        e2e_finish
    fi
    e2e_wait_gone "$previous" 5 || e2e_fail "the page before page $page stayed open"
    previous=$window
done
written=$(e2e_final_files "$E2E_WORK/started")
wanted=$( (e2e_verified_files "${expected[@]}"; e2e_signer_pins) | sort)
[ "$written" = "$wanted" ] ||
    e2e_fail "the program wrote under final names: $(echo $written); expected the 7 packages with their checksums and reports, and the signer pins: $(echo $wanted)"

# --- Exit ends the program ---
e2e_click "$previous" 1000 11400 page
e2e_wait_program_end 10
code=$E2E_EXIT_CODE
[ "$code" = 0 ] || e2e_fail "after Exit the program's exit code is '$code', expected 0"
e2e_finish
