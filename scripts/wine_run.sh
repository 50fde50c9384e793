#!/usr/bin/env bash
# wine_run.sh <prefix folder> <program.exe> [arguments...]
#
# Runs a Windows program of the build under wine64, in the build tree's own Wine prefix.
# CTest starts the Windows build's test executables through it. The prefix is made on first
# use (about 20 s); a lock keeps tests that start together from making it twice.
set -euo pipefail
prefix=$1
shift
wine=${QUILLFERN_WINE:-}
if [ -z "$wine" ]; then
    for candidate in /usr/lib/wine/wine64 "$(command -v wine64 || true)" "$(command -v wine || true)"; do
        if [ -n "$candidate" ] && [ -x "$candidate" ]; then
            wine=$candidate
            break
        fi
    done
fi
if [ -z "$wine" ]; then
    echo "wine_run.sh: wine64 is not installed (scripts/setup.sh installs it)" >&2
    exit 127
fi
export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: nothing here runs .NET or HTML, and their installers would ask.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
mkdir -p "$(dirname "$prefix")"
server="${wine%/*}/wineserver"
[ -x "$server" ] || server=wineserver
(
    flock 9
    if [ ! -f "$prefix/.made" ]; then
        "$wine" wineboot --init </dev/null >/dev/null 2>&1 9>&- || true
        "$server" -w 2>/dev/null || true
        [ -f "$prefix/system.reg" ] || { echo "wine_run.sh: could not make the prefix $prefix" >&2; exit 1; }
        touch "$prefix/.made"
    fi
    # The windows the tests make need a display driver, and the tests run on machines without
    # an X server: Wine's null driver gives windows (and their messages and painting) no
    # screen. The desktop reads the setting when it starts, so the server ends before use.
    if [ ! -f "$prefix/.null-display" ]; then
        "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1 9>&- ||
            { echo "wine_run.sh: could not set the null display driver in $prefix" >&2; exit 1; }
        "$server" -w 2>/dev/null || true
        touch "$prefix/.null-display"
    fi
    # One wineserver for a whole test run, kept 30 s after its last program ends, instead of
    # one started afresh (about 2 s) for every test case. It and the prefix's services, which
    # the first program starts, must not hold this program's output open: CTest waits for
    # the end of a test's output, so a test whose output they kept would last as long as
    # they do. So they are started here, with their output going nowhere (and without the
    # lock, which they would otherwise hold for as long as they run).
    if "$server" -p30 </dev/null >/dev/null 2>&1 9>&-; then
        "$wine" cmd.exe /c exit </dev/null >/dev/null 2>&1 9>&- || true
    fi
) 9>"$prefix.lock"
# The program's output goes through files, not straight to the caller: a Wine service that the
# program starts on its first window (the desktop's explorer.exe) inherits its output and
# would keep the caller's pipe open for as long as it runs, and CTest waits for that pipe.
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
run() {
    code=0
    "$wine" "$@" >"$out" 2>"$err" || code=$?
}
run "$@"
# Now and then (seen once in about 8,000 starts on a busy machine) a run ends in under 0.1 s,
# a third of the time a test takes, with a failing exit code and no output at all: most likely
# Wine's start failing before the program ran. Such a run is started once more, and said so;
# a program that fails again fails the test, and a program that wrote anything is not rerun.
if [ "$code" != 0 ] && [ ! -s "$out" ] && [ ! -s "$err" ]; then
    echo "wine_run.sh: Wine ended with exit code $code before $1 wrote anything; starting it once more" >&2
    run "$@"
fi
cat "$out"
cat "$err" >&2
[ "$code" = 0 ] || echo "wine_run.sh: $1 ended with exit code $code" >&2
exit "$code"
