#!/usr/bin/env bash
# Builds the program and starts it from its program folder. Without a display it starts a
# virtual one (Xvfb) and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Only the program and what it reads (its artwork); the tests are built by scripts/test.sh.
scripts/build.sh build --target QuillfernGames
program=build/program/QuillfernGames
if [ -z "${DISPLAY:-}" ]; then
    echo "No display found: starting the program on a virtual display (Xvfb, 1366x768)."
    exec xvfb-run -a -s "-screen 0 1366x768x24" "$program"
fi
exec "$program"
