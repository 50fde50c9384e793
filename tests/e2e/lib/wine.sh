# The Windows program (QuillfernGames.exe of the Windows build tree) under wine64, in the same
# private Internet and on the same virtual display as the Linux program (private_internet.sh).
# Wine's windows are X11 windows there: the prefix of these runs uses Wine's X11 driver, not
# the null driver of the unit tests' prefix, so it is a prefix of its own.
#
# Sourced after private_internet.sh; the scenario is called as
#     <scenario> <QuillfernGames.exe> <artefact folder> <test tools folder> <source folder>
# and calls e2e_wine_enter "$@" instead of e2e_enter.

e2e_wine_loader() {
    local candidate
    for candidate in "${QUILLFERN_WINE:-}" /usr/lib/wine/wine64 "$(command -v wine64 || true)"; do
        [ -n "$candidate" ] && [ -x "$candidate" ] && { echo "$candidate"; return 0; }
    done
    return 1
}

e2e_wine_enter() {
    E2E_WINE=$(e2e_wine_loader) || e2e_skip "wine64 is not installed (see scripts/setup.sh)"
    [ -f "$1" ] || e2e_skip "no Windows build at $1 (cmake --preset windows-mingw, then build QuillfernGames)"
    E2E_WINE_PREFIX=$(realpath -m "$(dirname "$1")/../wine-prefix-e2e")
    [ -z "${E2E_INSIDE:-}" ] && e2e_wine_make_prefix
    e2e_enter "$@"
}

# The prefix is made once (about 15 s), outside the namespace; its server is ended there, so
# that the run's own server starts inside the namespace, with the run's display and network.
e2e_wine_make_prefix() {
    local server=${E2E_WINE%/*}/wineserver
    [ -x "$server" ] || server=wineserver
    (
        flock 9
        export WINEPREFIX=$E2E_WINE_PREFIX WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
        if [ ! -f "$E2E_WINE_PREFIX/.made" ]; then
            env -u DISPLAY "$E2E_WINE" wineboot --init </dev/null >/dev/null 2>&1 9>&-
            "$server" -w
            [ -f "$E2E_WINE_PREFIX/system.reg" ] || { echo "FAILED: could not make the prefix $E2E_WINE_PREFIX"; exit 1; }
            touch "$E2E_WINE_PREFIX/.made"
        fi
        "$server" -k 2>/dev/null
        "$server" -w 2>/dev/null
        true
    ) 9>"$E2E_WINE_PREFIX.lock" || exit 1
}

# Starts the Windows program from the folder of this run (its files linked, not copied).
# Wine's own traces go to program.out when E2E_WINEDEBUG names channels (+event,+win, say).
e2e_start_program() {
    e2e_program_folder
    mkdir -p "$E2E_WORK/home"
    (cd "$E2E_FOLDER" && HOME=$E2E_WORK/home WINEPREFIX=$E2E_WINE_PREFIX WINEDEBUG=${E2E_WINEDEBUG:--all} \
        WINEDLLOVERRIDES=mscoree,mshtml= exec "$E2E_WINE" "./$(basename "$E2E_PROGRAM")") \
        >"$E2E_WORK/program.out" 2>&1 &
    E2E_PROGRAM_PID=$!
    E2E_PROGRAM_START=$(date +%s.%N)
    e2e_pids+=("$E2E_PROGRAM_PID")
}

# The run's Wine server and what it started (the desktop process) end with the run, where
# the Linux program's runs end their ADB server (the Windows program finds no adb.exe here).
e2e_stop_adb_server() {
    local server=${E2E_WINE%/*}/wineserver
    [ -x "$server" ] || server=wineserver
    WINEPREFIX=$E2E_WINE_PREFIX "$server" -k 2>/dev/null
}

# e2e_read <window id>: as desktop.sh reads a window, and twice more in black and white. The
# small text Wine writes for message boxes and dialogs (its own faces, a few pixels high,
# smoothed) is misread in grey ("Downkad" for "Download"); cut to black and white at four or
# five times the size it is mostly read whole, though not always the same words whole in
# both. The readings are given one after the other.
e2e_read() {
    local geometry shot
    geometry=$(e2e_geometry "$1") || return 1
    eval "local $geometry"
    shot=$(import -window root png:- 2>/dev/null | convert png:- -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage \
        -colorspace Gray png:- | base64 -w0) || return 1
    base64 -d <<<"$shot" | convert png:- -resize 300% png:- | tesseract stdin stdout 2>/dev/null
    base64 -d <<<"$shot" | convert png:- -resize 500% -threshold 60% png:- | tesseract stdin stdout 2>/dev/null
    base64 -d <<<"$shot" | convert png:- -resize 400% -threshold 55% png:- | tesseract stdin stdout 2>/dev/null
}

# e2e_press_ok <box id>: Enter, as desktop.sh answers a box; where Wine leaves the focus on
# the window under the box (a box over the updater, a tool window), the box's OK button, which
# Wine puts in the middle of its bottom, 20 pixels above the edge.
e2e_press_ok() {
    xdotool windowfocus "$1" key Return
    e2e_wait_gone "$1" 3 && return 0
    local geometry
    geometry=$(e2e_geometry "$1") || return 1
    eval "local $geometry"
    xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT - 20)) click 1
    e2e_wait_gone "$1" 5
}

# e2e_wine_client_click <window id> <client width> <client height> <left> <top> (twips): a
# click at a designed place of a secondary window that Wine frames itself. With no window
# manager, Wine draws the title bar and border of a tool window inside its X window, so the
# designed places start below the title bar: the frame is what the X window has beyond the
# designed client size, its sides and bottom as wide as each other and the rest on top.
e2e_wine_client_click() {
    local geometry side top
    geometry=$(e2e_geometry "$1") || return 1
    eval "local $geometry"
    side=$(((WIDTH - $2 / 15) / 2))
    top=$((HEIGHT - $3 / 15 - side))
    xdotool mousemove --sync $((X + side + $4 / 15)) $((Y + top + $5 / 15)) click 1
}
