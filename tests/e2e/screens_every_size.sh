#!/usr/bin/env bash
# The full screens on virtual displays of the common sizes, and once with a device-pixel
# ratio of 2: a screenshot of the main menu and of every catalog page per size (artefacts in
# <artefact folder>/<width>x<height>[@2x]/), and every control wholly on the screen.
#
# usage: screens_every_size.sh <screens_full_screen_shots> <program folder> <artefact folder>
set -uo pipefail
tool=$1
program_folder=$2
artefacts=$3
here=$(dirname "$(realpath "$0")")
if ! command -v Xvfb >/dev/null; then
    echo "SKIPPED: Xvfb is not installed (package xvfb; see scripts/setup.sh)"
    exit 77
fi
failed=0
run() {  # <screen size> <folder name> [environment...]
    local size=$1 folder=$2
    shift 2
    echo "== $folder"
    if ! env QT_QPA_PLATFORM=xcb "$@" "$here/with_virtual_display.sh" "$size" \
        "$tool" "$program_folder" "$artefacts/$folder"; then
        failed=1
    fi
}
for size in 1280x720 1366x768 1600x900 1920x1080 2560x1440; do
    run "$size" "$size"
done
# Qt's own scaling stands in for a desktop set to 200 %: 1280 x 720 logical pixels.
run 2560x1440 2560x1440@2x QT_SCALE_FACTOR=2
exit $failed
