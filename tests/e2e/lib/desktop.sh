# The program's windows on the virtual display as a user meets them: found by their captions,
# controls clicked at their designed places, message boxes read and answered. The display has
# no window manager, so a window's place is its client area's place, and closing a window is
# asked of it the way a close box asks (tools/window_probe.cpp).
#
# Sourced after private_internet.sh.

# Full screens show their design scaled to fit the screen, centred; secondary windows show it
# at 15 twips a pixel. The design size of a full screen (width height, in twips) is the one its
# window class gives in the sources; without one the screen shows the design unscaled.
e2e_design_size() {
    awk 'match($0, /kDesign(Width|Height)Twips = [0-9]+/) {
             split(substr($0, RSTART, RLENGTH), n, / = /); size[n[1]] = n[2] }
         END { if (size["kDesignWidthTwips"] && size["kDesignHeightTwips"])
                   print size["kDesignWidthTwips"], size["kDesignHeightTwips"] }' "$1"
}
e2e_full_screen_design() {
    case $1 in
        menu) e2e_design_size "$E2E_SOURCE/src/shell/main_menu.h" ;;
        page) e2e_design_size "$E2E_SOURCE/src/catalog/catalog_page.h" ;;
    esac
}

# The mapped top-level windows, bottom to top: "<id> <caption>" a line.
e2e_windows() {
    timeout 10 "$E2E_TOOLS/e2e_window_probe" stack
}

# e2e_window <caption>: the topmost mapped window with that caption; empty when there is none.
e2e_window() {
    e2e_window_other "$1" ""
}

# e2e_window_other <caption> <window id>: the topmost mapped window with that caption other
# than the given one; empty when there is none.
e2e_window_other() {
    e2e_windows | awk -v want="$1" -v other="$2" '
        { id = $1; sub(/^[0-9]+ /, ""); if ($0 == want && id != other) found = id }
        END { if (found) print found }'
}

# e2e_wait_window <caption> <seconds> [<window id>]: waits for a window with that caption,
# other than the given one. Pages of the catalog share captions, and the screen left stays
# up until the next one has painted: a look just after a move can still see the old one.
e2e_wait_window() {
    local _ id
    for _ in $(seq 1 $(($2 * 10))); do
        id=$(e2e_window_other "$1" "${3:-}")
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# e2e_wait_gone <window id> <seconds>
e2e_wait_gone() {
    local _
    for _ in $(seq 1 $(($2 * 10))); do
        e2e_windows | grep -q "^$1 " || return 0
        sleep 0.1
    done
    return 1
}

# e2e_new_window <ids before> <seconds>: the first mapped window not among the ids.
e2e_new_window() {
    local _ id
    for _ in $(seq 1 $(($2 * 10))); do
        for id in $(e2e_windows | awk '{ print $1 }'); do
            [[ " $1 " == *" $id "* ]] || { echo "$id"; return 0; }
        done
        sleep 0.1
    done
    return 1
}

e2e_window_ids() {
    e2e_windows | awk '{ print $1 }' | tr '\n' ' '
}

# e2e_geometry <window id>: "X=.. Y=.. WIDTH=.. HEIGHT=.." of the window's inside on the
# screen. (xdotool's own geometry counts a window manager's frame twice.)
e2e_geometry() {
    xwininfo -id "$1" 2>/dev/null | awk -F: '
        /Absolute upper-left X/ { x = $2 + 0 } /Absolute upper-left Y/ { y = $2 + 0 }
        /Width/ { w = $2 + 0 } /Height/ { h = $2 + 0 }
        END { if (w == "") exit 1; printf "X=%d Y=%d WIDTH=%d HEIGHT=%d\n", x, y, w, h }'
}

# e2e_point <window id> <left twips> <top twips> [menu | page]: the screen pixel of a designed
# point; for a full screen (the menu or a catalog page) as it shows its design.
e2e_point() {
    local geometry design
    geometry=$(e2e_geometry "$1" | tr ' ' '\n') || return 1
    read -r -a design <<<"$(e2e_full_screen_design "${4:-}")"
    awk -v g="$geometry" -v tx="$2" -v ty="$3" -v dw="${design[0]:-0}" -v dh="${design[1]:-0}" '
        function round(v) { return v < 0 ? -int(-v + 0.5) : int(v + 0.5) }
        BEGIN {
            n = split(g, lines, "\n")
            for (i = 1; i <= n; i++) { split(lines[i], kv, "="); w[kv[1]] = kv[2] }
            scale = 1; ox = 0; oy = 0
            if (dw > 0) {
                scale = w["WIDTH"] * 15 / dw
                if (w["HEIGHT"] * 15 / dh < scale) scale = w["HEIGHT"] * 15 / dh
                ox = int((w["WIDTH"] - round(dw * scale / 15)) / 2)
                oy = int((w["HEIGHT"] - round(dh * scale / 15)) / 2)
            }
            print w["X"] + ox + round(tx * scale / 15), w["Y"] + oy + round(ty * scale / 15)
        }'
}

# e2e_click <window id> <left twips> <top twips> [menu | page]
e2e_click() {
    local point
    point=$(e2e_point "$@") || return 1
    # shellcheck disable=SC2086
    xdotool mousemove --sync $point click 1
}

# e2e_shot <name>: a screenshot of the whole screen, kept as an artefact.
e2e_shot() {
    import -window root "$E2E_ARTEFACTS/$1.png" 2>/dev/null
}

# e2e_read <window id>: the text a window shows, read off the screen (what of it is visible).
e2e_read() {
    local geometry
    geometry=$(e2e_geometry "$1") || return 1
    eval "local $geometry"
    import -window root png:- 2>/dev/null |
        convert png:- -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -colorspace Gray -resize 300% png:- |
        tesseract stdin stdout 2>/dev/null
}

# Letters and digits only, in lower case: how read texts are compared.
e2e_letters() {
    tr -cd '[:alnum:]' | tr '[:upper:]' '[:lower:]'
}

# e2e_shows <window id> <text>: whether the window shows the text.
e2e_shows() {
    local read
    read=$(e2e_read "$1" | e2e_letters)
    [[ $read == *"$(printf '%s' "$2" | e2e_letters)"* ]]
}

# e2e_reads <window id> <text>...: whether the window shows every one of the texts.
e2e_reads() {
    local read fragment
    read=$(e2e_read "$1" | e2e_letters)
    shift
    for fragment in "$@"; do
        [[ $read == *"$(printf '%s' "$fragment" | e2e_letters)"* ]] || return 1
    done
}

# e2e_drawn <window id> <seconds>: waits until the program paints the window, so that what
# it shows can be read and its controls take clicks (a window is mapped before it is drawn).
e2e_drawn() {
    e2e_wait_for "$2" "the program to draw window $1 ($(xdotool getwindowname "$1" 2>/dev/null))" \
        "$E2E_TOOLS/e2e_window_probe" ping "$1" 1000
}

# e2e_press_ok <box id>: answers a message box with Enter and waits for it to go.
e2e_press_ok() {
    xdotool windowfocus "$1" key Return
    e2e_wait_gone "$1" 5
}

# e2e_answer_box <seconds> <text>...: waits for a message box and for it to show every text,
# keeps a screenshot and answers it with Enter. Fails when no box came or it says something
# else; a box that says something else is answered all the same.
e2e_answer_box() {
    local seconds=$1 box
    shift
    if ! box=$(e2e_wait_window QuillfernGames "$seconds"); then
        e2e_fail "no message box \"$*\" within $seconds s"
        return 1
    fi
    local reads=0
    e2e_wait_for 20 "the message box to read \"$*\"" e2e_reads "$box" "$@" && reads=1
    [ "$reads" = 1 ] || e2e_fail "the message box reads \"$(e2e_read "$box" | tr '\n' ' ')\""
    e2e_shot "box-$(date +%s%N)"
    e2e_press_ok "$box" || e2e_fail "the message box did not close on Enter"
    [ "$reads" = 1 ]
}

# e2e_close <window id>: what its close box does.
e2e_close() {
    "$E2E_TOOLS/e2e_window_probe" close "$1"
}

# e2e_wait_startup <seconds>: the start-up window's id, once it is mapped; fails the run when
# it does not come in time.
e2e_wait_startup() {
    local startup
    if ! startup=$(e2e_wait_window "Sample Multi-GIF Viewer" "$1"); then
        e2e_fail "the start-up window did not appear"
        return 1
    fi
    echo "$startup"
}

# e2e_wait_menu: the main menu, once the start-up window has handed over to it and the menu
# is drawn. Fails when it does not come (the caller ends the scenario: page=$(...) || ...).
e2e_wait_menu() {
    local menu
    e2e_wait_startup 60 >/dev/null || return 1
    if ! menu=$(e2e_wait_window "Quillfern Games" 40); then
        e2e_fail "the main menu did not appear"
        return 1
    fi
    e2e_drawn "$menu" 20 || return 1
    echo "$menu"
}

# e2e_open_catalog <menu id>: catalog page 1, opened by the menu's Android Games hot spot,
# drawn, and the menu gone. The menu stays up under the page until the hand-over ends (1.4-1.8
# s after the page maps, under Wine on a busy machine). Wine's traces show a click in that
# time going to an input-only X window of Wine's own, mapped while the menu is the full screen
# in front, and dropped there.
e2e_open_catalog() {
    local page
    [ -n "$1" ] || return 1
    e2e_click "$1" $((360 + 3300)) $((2640 + 2600)) menu
    if ! page=$(e2e_wait_window "Game Android " 20); then
        e2e_fail "catalog page 1 did not open"
        return 1
    fi
    e2e_drawn "$page" 20 || return 1
    if ! e2e_wait_gone "$1" 20; then
        e2e_fail "the main menu stayed open under catalog page 1"
        return 1
    fi
    echo "$page"
}

# e2e_open_tile <page id> <tile left> <tile top>: the download dialog the tile opens, drawn.
e2e_open_tile() {
    local before dialog
    before=$(e2e_window_ids)
    e2e_click "$1" $(($2 + 1500)) $(($3 + 1500)) page
    if ! dialog=$(e2e_new_window "$before" 10); then
        e2e_fail "the tile at $2, $3 opened no dialog"
        return 1
    fi
    e2e_drawn "$dialog" 20 || return 1
    echo "$dialog"
}

# e2e_start_download <dialog id>: presses "Download!".
e2e_start_download() {
    e2e_click "$1" $((1620 + 660)) $((1680 + 180))
}

# e2e_exit_from_page <page id>: the page's Exit label; the program must end with code 0.
e2e_exit_from_page() {
    local code
    e2e_click "$1" 1000 11400 page
    e2e_wait_program_end 10
    code=$E2E_EXIT_CODE
    [ "$code" = 0 ] || e2e_fail "after Exit the program's exit code is '$code', expected 0"
}
