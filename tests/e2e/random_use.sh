#!/usr/bin/env bash
# Random use of the real program in a private Internet whose server, every few actions, turns
# to another way of answering (whole, slow, dropped, 500), on a desktop with a window manager
# (openbox). Each seed drives one run of the program: random clicks, weighted towards what a
# player clicks (hot spots, tiles, page buttons, "Download!", close boxes, message-box
# answers), with short random pauses, until its actions are used up; then every window is
# closed and the program must end. Message boxes are answered in every way a player answers
# them: Return, Escape, Alt+F4, the box's close box, a click on OK.
#
# A run fails on a sanitizer report, a crash or any other exit code than 0, a program that
# answers no window for 10 s, a message box that lies under a full screen, a program that has
# not ended 10 s after its last window was closed, or a file saved under a package's name (or
# the update's) that is not exactly a body the server sent. The server's packages are signed,
# so every package saved must have been checked: its checksum file beside it checks it.
#
# usage: random_use.sh <program> <artefact folder> <test tools folder> <source folder>
#                      <seed> [<actions>]
here=$(dirname "$(realpath "$0")")
source "$here/lib/private_internet.sh"
source "$here/lib/desktop.sh"
source "$here/lib/signed_packages.sh"
e2e_enter "$@"
seed=$5
actions=${6:-60}
RANDOM=$seed
replay="$0 $1 $2 $3 $4 $seed $actions"
log=$E2E_ARTEFACTS/actions.log
: >"$log"
done_actions=0

note() {
    echo "$*" >>"$log"
}

finish_run() {
    echo "seed $seed: $done_actions actions"
    [ "$e2e_failed" = 0 ] || echo "replay: $replay"
    e2e_finish
}

e2e_start_network
e2e_signed_body small.apk 60001
e2e_signed_body middle.apk 240000
server_modes=("* ok small.apk" "* ok middle.apk" "* slow middle.apk 4096" "* drop middle.apk" "* 500")
e2e_serve "* ok small.apk"
e2e_start_display
e2e_start_window_manager
touch "$E2E_WORK/started"
e2e_start_program

# Every random choice is made in this shell, never in a command substitution: bash seeds
# $RANDOM anew in each subshell, and the seed would no longer replay the run.
chance() { [ $((RANDOM % 100)) -lt "$1" ]; }

kind_of() {
    case $1 in
        "Sample Multi-GIF Viewer" | "Checking Connection ...") echo startup ;;
        "Quillfern Games") echo menu ;;
        "Game Android " | "Game Android" | "GameAndroid" | "AndroidGame" | "Form2") echo page ;;
        QuillfernGames) echo box ;;
        "Auto Update.") echo updater ;;
        Credits | "Pc Games" | "Connection Lost!") echo notice ;;
        *) echo dialog ;;
    esac
}

# Spots of each kind of window, in design twips, as "left top" (centres of the controls).
menu_spots=("3727 5287" "1987 247" "5707 247" "16747 5467" "10327 3607" "17967 11257")
page_spots=("1500 3500" "13000 3500" "1500 8000" "13000 8000" "12760 1740" "7600 1740" "10860 1740"
            "10360 1740" "19447 1147" "10000 600" "10900 11400")
dialog_spots=("2287 1867" "2287 1867" "2287 1867" "3787 1867" "2287 2287" "2000 600")
updater_spots=("1147 547" "1147 547" "3367 547" "2287 1927")

# A click that leaves the program (the menu's close cross, a page's Exit) is one action among
# many, so most runs go on long enough to do something.
act() {
    local stack top top_name kind spot id name
    stack=$(e2e_windows)
    [ -n "$stack" ] || { sleep 0.5; return; }
    # Mostly the topmost window, sometimes one below it.
    if chance 80; then
        top=$(tail -n 1 <<<"$stack")
    else
        local line=$((RANDOM % $(wc -l <<<"$stack") + 1))
        top=$(sed -n "${line}p" <<<"$stack")
    fi
    id=${top%% *}
    top_name=${top#* }
    kind=$(kind_of "$top_name")
    if chance 8; then
        local mode=${server_modes[$((RANDOM % ${#server_modes[@]}))]}
        note "server: $mode"
        e2e_serve "$mode"
    fi
    case $kind in
        box)
            if chance 85; then
                answer_box "$id"
            else
                note "click beside box"
                xdotool mousemove $((RANDOM % 1366)) $((RANDOM % 768)) click 1
            fi ;;
        menu)
            if chance 3; then spot="19840 520"; note "menu: close cross"; else
                spot=${menu_spots[$((RANDOM % ${#menu_spots[@]}))]}; note "menu: $spot"; fi
            e2e_click "$id" $spot menu ;;
        page)
            if chance 3; then spot="1000 11400"; note "page: Exit"; else
                spot=${page_spots[$((RANDOM % ${#page_spots[@]}))]}; note "page: $spot"; fi
            e2e_click "$id" $spot page ;;
        dialog | updater | notice)
            if chance 15; then
                note "$kind: close $id"
                e2e_close "$id"
            elif [ "$kind" = dialog ]; then
                spot=${dialog_spots[$((RANDOM % ${#dialog_spots[@]}))]}; note "dialog: $spot"
                e2e_click "$id" $spot
            elif [ "$kind" = updater ]; then
                spot=${updater_spots[$((RANDOM % ${#updater_spots[@]}))]}; note "updater: $spot"
                e2e_click "$id" $spot
            else
                note "notice: click"; e2e_click "$id" 1000 500
            fi ;;
        *)
            note "click anywhere"
            xdotool mousemove $((RANDOM % 1366)) $((RANDOM % 768)) click 1 ;;
    esac
    if chance 50; then sleep "0.$((RANDOM % 10))"; fi
}

# The close box in the title bar that openbox draws round a window: at its right end.
close_box_point() {
    local geometry extents
    geometry=$(e2e_geometry "$1") || return 1
    eval "local $geometry"
    # left, right, top, bottom
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | grep -oE '[0-9]+, [0-9]+, [0-9]+, [0-9]+' | tr -d ,) ||
        return 1
    read -r -a extents <<<"$extents"
    echo $((X + WIDTH + extents[1] - 12)) $((Y - extents[2] / 2))
}

# ok_point <box id>: the screen pixel of the box's OK button. The buttons lie along the box's
# bottom edge; the text reader finds "OK" there (after the button's tick, which it reads as a
# letter or a sign), when it is given that strip alone.
ok_point() {
    local geometry
    geometry=$(e2e_geometry "$1") || return 1
    eval "local $geometry"
    import -window root png:- 2>/dev/null |
        convert png:- -crop "${WIDTH}x17+${X}+$((Y + HEIGHT - 31))" +repage -colorspace Gray -resize 400% png:- |
        tesseract stdin stdout --psm 7 tsv 2>/dev/null |
        awk -F'\t' -v x="$X" -v y="$((Y + HEIGHT - 31))" '
            $12 ~ /[oO0][kKxX]$/ { point = (x + int(($7 + $9 * 0.75) / 4)) " " (y + int(($8 + $10 / 2) / 4)) }
            END { if (point == "") exit 1; print point }'
}

# answer_box <box id>: answers a message box in one of the ways a player does.
answer_box() {
    local point
    case $((RANDOM % 5)) in
        0) note "answer box $1: Return"
           xdotool windowfocus "$1" key Return 2>/dev/null ;;
        1) note "answer box $1: Escape"
           xdotool windowfocus "$1" key Escape 2>/dev/null ;;
        2) note "answer box $1: Alt+F4"
           timeout 5 xdotool windowactivate --sync "$1" key alt+F4 2>/dev/null ;;
        3) if point=$(close_box_point "$1"); then
               note "answer box $1: close box at $point"
               # shellcheck disable=SC2086
               xdotool mousemove --sync $point click 1
           else
               note "answer box $1: no close box (gone)"
           fi ;;
        4) if point=$(ok_point "$1"); then
               note "answer box $1: click on OK at $point"
               # shellcheck disable=SC2086
               xdotool mousemove --sync $point click 1
               if ! e2e_wait_gone "$1" 5; then
                   e2e_fail "a click on the box's OK button at $point left the box open"
                   e2e_shot ok-click-missed
               fi
           else
               note "answer box $1: no OK button read; Return"
               xdotool windowfocus "$1" key Return 2>/dev/null
           fi ;;
    esac
}

# Every file saved under a package's name or the update's must be one of the bodies the server
# sent, whole: a download that failed leaves at most its hidden partial body.
check_saved_files() {
    local file names packages checked=0
    packages=$(e2e_catalog_packages | cut -d'|' -f2 | sort -u)
    names=$( (while IFS= read -r file; do e2e_verified_files "$file"; done <<<"$packages"
              echo "$E2E_UPDATE/File Update.rar") | sort -u)
    while IFS= read -r file; do
        [ -n "$file" ] || continue
        if [ "$file" = "$(e2e_signer_pins)" ]; then
            continue
        elif [[ "$file" == *.json || "$file" == *.sha256 ]] && grep -qxF "$file" <<<"$names"; then
            e2e_verified "${file%.*}" || e2e_fail "${file#"$E2E_FOLDER"/} does not describe its package"
        elif ! grep -qxF "$file" <<<"$names"; then
            e2e_fail "a file under a name that is neither a package's nor the update's: $file"
        elif ! cmp -s "$file" "$E2E_WORK/small.apk" && ! cmp -s "$file" "$E2E_WORK/middle.apk"; then
            e2e_fail "${file#"$E2E_FOLDER"/} ($(stat -c %s "$file") bytes) is not a body the server sent"
        elif grep -qxF "$file" <<<"$packages" && ! e2e_verified "$file"; then
            e2e_fail "${file#"$E2E_FOLDER"/} was saved without a checksum file that checks it"
        else
            checked=$((checked + 1))
        fi
    done < <(e2e_final_files "$E2E_WORK/started")
    echo "seed $seed: $checked saved files equal bodies the server sent"
}

# Checks after an action: the program is alive and answers, and no message box is buried
# under a full screen. Returns 1 when the program has ended.
check() {
    local id name stack box_line
    if ! kill -0 "$E2E_PROGRAM_PID" 2>/dev/null; then
        wait "$E2E_PROGRAM_PID"
        local code
        code=$(e2e_program_exit_code $?)
        [ "$code" = 0 ] || e2e_fail "the program ended with exit code $code"
        note "program ended ($code)"
        return 1
    fi
    stack=$(e2e_windows)
    id=$(tail -n 1 <<<"$stack" | awk '{ print $1 }')
    if [ -n "$id" ] && ! "$E2E_TOOLS/e2e_window_probe" ping "$id" 10000; then
        if kill -0 "$E2E_PROGRAM_PID" 2>/dev/null && e2e_windows | grep -q "^$id "; then
            e2e_fail "the program answered no window for 10 s"
            e2e_shot hang
            return 1
        fi
    fi
    box_line=$(grep -n ' QuillfernGames$' <<<"$stack" | head -n 1 | cut -d: -f1)
    if [ -n "$box_line" ]; then
        while read -r name; do
            case $(kind_of "$name") in
                menu | page)
                    e2e_fail "a message box lies under the full screen \"$name\""
                    e2e_shot buried-box
                    return 1 ;;
            esac
        done < <(tail -n +"$((box_line + 1))" <<<"$stack" | sed 's/^[0-9]* //')
    fi
    return 0
}

# Closes everything as a player would: answers the boxes, closes the secondary windows by
# their close boxes, then leaves by the menu's close cross or a page's Exit. Until the first
# full-screen change the hidden start-up window stays open and brings the menu back within
# 20 s, so that is waited for when nothing is shown.
close_everything() {
    local _ id name kind
    for _ in $(seq 1 120); do
        kill -0 "$E2E_PROGRAM_PID" 2>/dev/null || return 0
        local box="" secondary="" menu="" page=""
        while read -r id name; do
            [ -n "$id" ] || continue
            kind=$(kind_of "$name")
            case $kind in
                box) box=$id ;;
                dialog | updater | notice) secondary=$id ;;
                menu) menu=$id ;;
                page) page=$id ;;
            esac
        done < <(e2e_windows)
        if [ -n "$box" ]; then
            note "end: box"
            answer_box "$box"
        elif [ -n "$secondary" ]; then
            note "end: close $secondary"
            e2e_close "$secondary"
        elif [ -n "$menu" ]; then
            note "end: menu close cross"
            e2e_click "$menu" 19840 520 menu
            return 0
        elif [ -n "$page" ]; then
            note "end: page Exit"
            e2e_click "$page" 1000 11400 page
            return 0
        fi
        sleep 0.3
    done
    e2e_fail "no way to end the program was shown within 40 s"
}

e2e_wait_startup 60 >/dev/null || finish_run
e2e_wait_window "Quillfern Games" 40 >/dev/null || e2e_fail "the main menu did not appear"
while [ "$done_actions" -lt "$actions" ] && [ "$e2e_failed" = 0 ]; do
    act
    done_actions=$((done_actions + 1))
    check || break
done
if [ "$e2e_failed" = 0 ] && kill -0 "$E2E_PROGRAM_PID" 2>/dev/null; then
    close_everything
    e2e_wait_program_end 10
    code=$E2E_EXIT_CODE
    case $code in
        0) ;;
        running) e2e_fail "the program did not end within 10 s after its last window closed"
                 e2e_shot not-ended ;;
        *) e2e_fail "the program ended with exit code $code" ;;
    esac
fi
check_saved_files
finish_run
