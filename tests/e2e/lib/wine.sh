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
e2e_start_program() {
    e2e_program_folder
    mkdir -p "$E2E_WORK/home"
    (cd "$E2E_FOLDER" && HOME=$E2E_WORK/home WINEPREFIX=$E2E_WINE_PREFIX WINEDEBUG=-all \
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

# e2e_read <window id>: as desktop.sh reads a window, and once more in black and white. The
# small text Wine writes for message boxes and dialogs (its own faces, a few pixels high,
# smoothed) is misread in grey ("Downkad" for "Download"); cut to black and white at five
# times the size it is read whole. Both readings are given, one after the other.
e2e_read() {
    local geometry shot
    geometry=$(e2e_geometry "$1") || return 1
    eval "local $geometry"
    shot=$(import -window root png:- 2>/dev/null | convert png:- -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage \
        -colorspace Gray png:- | base64 -w0) || return 1
    base64 -d <<<"$shot" | convert png:- -resize 300% png:- | tesseract stdin stdout 2>/dev/null
    base64 -d <<<"$shot" | convert png:- -resize 500% -threshold 60% png:- | tesseract stdin stdout 2>/dev/null
}
