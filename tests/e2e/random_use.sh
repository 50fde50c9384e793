#!/usr/bin/env bash
# Random use of the real program in a private Internet whose server, every few actions, turns
# to another way of answering (whole, slow, dropped, 500). Each seed drives one run of the
# program: random clicks, weighted towards what a player clicks (hot spots, tiles, page
# buttons, "Download!", close boxes, message-box answers), with short random pauses, until its
# actions are used up; then every window is closed and the program must end.
#
# A run fails on a sanitizer report, a crash or any other exit code than 0, a program that
# answers no window for 10 s, a message box that lies under a full screen, or a program that
# has not ended 10 s after its last window was closed.
#
# usage: random_use.sh <program> <artefact folder> <test tools folder> <source folder>
#                      <seed> [<actions>]
here=$(dirname "$(realpath "$0")")
source "$here/lib/private_internet.sh"
source "$here/lib/desktop.sh"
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
e2e_body small.apk 60001
e2e_body middle.apk 240000
server_modes=("* ok small.apk" "* ok middle.apk" "* slow middle.apk 4096" "* drop middle.apk" "* 500")
e2e_serve "* ok small.apk"
e2e_start_display
e2e_start_program

chance() { [ $((RANDOM % 100)) -lt "$1" ]; }
pick() { echo $((RANDOM % $1)); }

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
        top=$(sed -n "$(($(pick "$(wc -l <<<"$stack")") + 1))p" <<<"$stack")
    fi
    id=${top%% *}
    top_name=${top#* }
    kind=$(kind_of "$top_name")
    if chance 8; then
        local mode=${server_modes[$(pick ${#server_modes[@]})]}
        note "server: $mode"
        e2e_serve "$mode"
    fi
    case $kind in
        box)
            if chance 85; then
                note "answer box $id"
                xdotool windowfocus "$id" key Return 2>/dev/null
            else
                note "click beside box"
                xdotool mousemove $(pick 1366) $(pick 768) click 1
            fi ;;
        menu)
            if chance 3; then spot="19840 520"; note "menu: close cross"; else
                spot=${menu_spots[$(pick ${#menu_spots[@]})]}; note "menu: $spot"; fi
            e2e_click "$id" $spot menu ;;
        page)
            if chance 3; then spot="1000 11400"; note "page: Exit"; else
                spot=${page_spots[$(pick ${#page_spots[@]})]}; note "page: $spot"; fi
            e2e_click "$id" $spot page ;;
        dialog | updater | notice)
            if chance 15; then
                note "$kind: close $id"
                e2e_close "$id"
            elif [ "$kind" = dialog ]; then
                spot=${dialog_spots[$(pick ${#dialog_spots[@]})]}; note "dialog: $spot"
                e2e_click "$id" $spot
            elif [ "$kind" = updater ]; then
                spot=${updater_spots[$(pick ${#updater_spots[@]})]}; note "updater: $spot"
                e2e_click "$id" $spot
            else
                note "notice: click"; e2e_click "$id" 1000 500
            fi ;;
        *)
            note "click anywhere"
            xdotool mousemove $(pick 1366) $(pick 768) click 1 ;;
    esac
    if chance 50; then sleep "0.$(pick 10)"; fi
}

# Checks after an action: the program is alive and answers, and no message box is buried
# under a full screen. Returns 1 when the program has ended.
check() {
    local id name stack box_line
    if ! kill -0 "$E2E_PROGRAM_PID" 2>/dev/null; then
        wait "$E2E_PROGRAM_PID"
        local code=$?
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
            note "end: answer box"
            xdotool windowfocus "$box" key Return 2>/dev/null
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

if ! e2e_wait_window "Sample Multi-GIF Viewer" 60 >/dev/null; then
    e2e_fail "the start-up window did not appear"
    finish_run
fi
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
finish_run
