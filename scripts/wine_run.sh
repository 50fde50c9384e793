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
(
    flock 9
    if [ ! -f "$prefix/.made" ]; then
        "$wine" wineboot --init >/dev/null 2>&1 || true
        "${wine%/*}/wineserver" -w 2>/dev/null || wineserver -w 2>/dev/null || true
        [ -f "$prefix/system.reg" ] || { echo "wine_run.sh: could not make the prefix $prefix" >&2; exit 1; }
        touch "$prefix/.made"
    fi
) 9>"$prefix.lock"
# One wineserver for a whole test run: it stays 30 s after its last program ends, instead of
# being started afresh (about 2 s) for every test case.
"${wine%/*}/wineserver" -p30 2>/dev/null || true
exec "$wine" "$@"
