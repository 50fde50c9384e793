#!/usr/bin/env bash
# End to end: builds the Debian package from a built tree, checks its name, dependencies and
# file list, validates its desktop entry and AppStream metadata, runs lintian, unpacks it into
# a temporary root and starts the unpacked program through its launcher on a virtual display
# without Internet access, where it must end by itself with exit code 0.
#
# usage: debian_package.sh <build dir> <version> <artefact folder>
set -uo pipefail
build=$1
version=$2
artefacts=$3
here=$(cd "$(dirname "$0")" && pwd)

for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli lintian Xvfb; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: '$tool' is not installed (see scripts/setup.sh)"
        exit 77
    fi
done
rm -rf "$artefacts"
mkdir -p "$artefacts"
failed=0
fail() { echo "FAILED: $*"; failed=1; }

if ! cpack --config "$build/CPackConfig.cmake" -B "$artefacts" >"$artefacts/cpack.log" 2>&1; then
    cat "$artefacts/cpack.log"
    fail "cpack could not build the package"
    exit 1
fi
deb="$artefacts/quillfern-games_${version}_amd64.deb"
[ -f "$deb" ] || { ls "$artefacts"; fail "no package named $(basename "$deb")"; exit 1; }
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# check_field <control field> <package>...: each package is named in the field.
check_field() {
    local field=$1 value needed
    shift
    value=$(dpkg-deb -f "$deb" "$field")
    echo "$field: $value"
    for needed in "$@"; do
        grep -Eq "(^|, )$needed( |,|$)" <<<"$value" || fail "$field lacks $needed"
    done
}
check_field Depends fonts-liberation2 fonts-urw-base35 libqt6widgets6 libqt6network6 libgif7 libc6
check_field Recommends ca-certificates xdg-utils

root="$artefacts/root"
dpkg-deb -x "$deb" "$root"
program=usr/lib/quillfern-games
expected=(
    usr/bin/quillfern-games
    $program/QuillfernGames
    $program/installed
    $program/Gif/Giffile.gif
    $program/Artwork/Startup.png $program/Artwork/MainMenu.png $program/Artwork/MenuWindow.png
    $program/Artwork/PageWindow.png $program/Artwork/Page4Window.png
    $program/Artwork/PageButton.png $program/Artwork/QuillfernGames.png
    usr/share/applications/quillfern-games.desktop
    usr/share/metainfo/games.quillfern.QuillfernGames.metainfo.xml
    usr/share/doc/quillfern-games/copyright usr/share/doc/quillfern-games/changelog.gz
    usr/share/man/man1/quillfern-games.1.gz
)
for size in 16 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/quillfern-games.png")
done
for path in "${expected[@]}"; do
    [ -e "$root/$path" ] || fail "the package lacks $path"
done
[ -x "$root/$program/QuillfernGames" ] || fail "the program is not executable"
[ "$(readlink -f "$root/usr/bin/quillfern-games")" = "$(readlink -f "$root/$program/QuillfernGames")" ] ||
    fail "usr/bin/quillfern-games does not lead to the program"
shots=$(find "$root/$program/Image" -iname '*.jpg' | wc -l)
[ "$shots" -gt 0 ] || fail "no catalog pictures under Image/"
outside=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "files outside /usr: $outside"
for size in 16 256; do
    geometry=$(identify -format '%wx%h' "$root/usr/share/icons/hicolor/${size}x${size}/apps/quillfern-games.png" 2>/dev/null)
    [ "$geometry" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $geometry"
done
echo "files: $(cd "$root" && find . ! -type d | wc -l), catalog pictures: $shots"

echo "--- desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/quillfern-games.desktop" || fail "desktop-file-validate"
echo "--- appstreamcli validate --no-net"
appstreamcli validate --no-net "$root/usr/share/metainfo/games.quillfern.QuillfernGames.metainfo.xml" ||
    fail "appstreamcli validate"
echo "--- lintian"
lintian --allow-root "$deb" | tee "$artefacts/lintian.txt"
grep -q '^E:' "$artefacts/lintian.txt" && fail "lintian reports errors"

echo "--- the unpacked program, offline, through its launcher"
XDG_DATA_HOME="$artefacts/data" "$here/startup_without_internet.sh" "$root/usr/bin/quillfern-games" \
    "$artefacts/run" || fail "the unpacked program did not end by itself with exit code 0"
exit $failed
