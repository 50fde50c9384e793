#!/usr/bin/env bash
# `cmake --install` by a user who is not root: once into a prefix of the user's own, once with
# prefix /usr under DESTDIR as a package build does. Each must succeed, lay out the program
# folder (with its installed-copy marker), the launcher and the desktop files under that
# root, and write nothing anywhere else. Run as root (as CI is), it installs as `nobody`.
#
# usage: install_prefix.sh <build dir> <name of the installed-copy marker>
set -uo pipefail
build=$(cd "$1" && pwd)
marker=$2

failed=0
fail() { echo "FAILED: $*"; failed=1; }

as_user=()
if [ "$(id -u)" -eq 0 ]; then
    if ! command -v setpriv >/dev/null; then
        echo "SKIPPED: 'setpriv' is not installed (util-linux)"
        exit 77
    fi
    uid=$(id -u nobody)
    gid=$(id -g nobody)
    as_user=(setpriv --reuid="$uid" --regid="$gid" --clear-groups)
    # cmake reads the build and source trees as this user, so they must be open to others
    # (not under root's home, say).
    for tree in "$build/cmake_install.cmake" "$(dirname "$0")/install_prefix.sh"; do
        if ! "${as_user[@]}" head -c 1 "$tree" >/dev/null 2>&1; then
            echo "SKIPPED: user $uid cannot read $tree"
            exit 77
        fi
    done
else
    uid=$(id -u)
    gid=$(id -g)
fi
echo "installing as uid $uid"

work=$(mktemp -d /tmp/quillfern-install.XXXXXX)
manifest="$build/install_manifest.txt"
manifest_owner=
cleanup() {
    [ -n "$manifest_owner" ] && chown "$manifest_owner" "$manifest"
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home" "$work/own" "$work/staged"
chown -R "$uid:$gid" "$work"
# cmake --install writes its list of installed files into the build tree, which belongs to
# whoever built it; here root did.
if [ "$(id -u)" -eq 0 ]; then
    touch "$manifest"
    manifest_owner=$(stat -c %u:%g "$manifest")
    chown "$uid:$gid" "$manifest"
fi

expected=(
    bin/quillfern-games
    lib/quillfern-games/QuillfernGames
    "lib/quillfern-games/$marker"
    lib/quillfern-games/Gif/Giffile.gif
    lib/quillfern-games/Artwork/Startup.png
    lib/quillfern-games/Artwork/MainMenu.png
    share/applications/quillfern-games.desktop
    share/metainfo/games.quillfern.QuillfernGames.metainfo.xml
    share/icons/hicolor/48x48/apps/quillfern-games.png
    share/icons/hicolor/256x256/apps/quillfern-games.png
    share/man/man1/quillfern-games.1.gz
    share/doc/quillfern-games/copyright
    share/doc/quillfern-games/changelog.gz
)

# install_into <name> <root that must hold everything> <prefix> [DESTDIR]
install_into() {
    local name=$1 root=$2 prefix=$3 destdir=${4:-}
    local log="$work/$name.log" path
    echo "--- $name: prefix $prefix${destdir:+, DESTDIR $destdir}"
    local environment=(-u DESTDIR HOME="$work/home")
    [ -n "$destdir" ] && environment+=(DESTDIR="$destdir")
    if ! "${as_user[@]}" env "${environment[@]}" cmake --install "$build" --prefix "$prefix" \
        >"$log" 2>&1; then
        cat "$log"
        fail "$name: cmake --install failed"
        return
    fi
    for path in "${expected[@]}"; do
        [ -e "$root/$path" ] || fail "$name: $root/$path is missing"
    done
    [ -x "$root/lib/quillfern-games/QuillfernGames" ] || fail "$name: the program is not executable"
    [ "$(readlink -f "$root/bin/quillfern-games")" = "$root/lib/quillfern-games/QuillfernGames" ] ||
        fail "$name: bin/quillfern-games leads to $(readlink -f "$root/bin/quillfern-games")"
    # cmake's own list of what it installed, before DESTDIR is put in front.
    local stray
    stray=$(awk -v prefix="$prefix/" 'index($0, prefix) != 1' "$manifest" | head -5)
    [ -z "$stray" ] || fail "$name: installed outside $prefix: $stray"
    while IFS= read -r path; do
        [ -e "$destdir$path" ] || [ -L "$destdir$path" ] || fail "$name: $destdir$path is listed, not there"
    done <"$manifest"
    echo "$name: $(find "$root" ! -type d | wc -l) files under $root"
}

# The build's own program folder is a portable copy: it keeps its downloads beside it.
[ ! -e "$build/program/$marker" ] || fail "the build's program folder holds the marker $marker"

touch "$work/stamp"
install_into own-prefix "$work/own" "$work/own"
install_into destdir "$work/staged/usr" /usr "$work/staged"
outside=$(cd "$work/staged" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "destdir: beside usr: $outside"
[ -z "$(ls -A "$work/home")" ] || fail "the installs wrote into HOME: $(ls -A "$work/home")"

# Whatever the user wrote is its own, or a file that was writable by all and that it
# changed. Only regular files count there: other work running beside the test makes
# sockets writable by all (an X server's /tmp/.X11-unix/X0). A user other than root has
# parallel work of its own in HOME and the temporary folders, so only the system's are
# searched then.
places=(/usr /opt /etc /srv)
[ "$(id -u)" -eq 0 ] && places+=(/var /home /root "${HOME:-/root}" /tmp)
written=$(find "${places[@]}" -xdev \( -path '/tmp/quillfern-install.*' -prune \) -o \
    -newer "$work/stamp" \( -user "$uid" -o \( -perm -0002 -type f \) \) -print 2>/dev/null)
[ -z "$written" ] || fail "written outside the prefix: $written"

[ "$failed" -eq 0 ] && echo "installed under the prefix only"
exit $failed
