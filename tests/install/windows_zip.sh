#!/usr/bin/env bash
# The Windows package: builds QuillfernGames-<version>-win64.zip from a built Windows tree,
# checks that it holds exactly the program folder (the executable, every picture, the empty
# folders, nothing of the build or its tests), that the executable imports system DLLs only
# and carries its version and icon, and starts the unpacked program under wine64 without any
# network, where it must tell so and end by itself with exit code 0.
#
# usage: windows_zip.sh <build dir> <version> <artefact folder> <objdump> <windres> <wine_run.sh>
set -uo pipefail
build=$1
version=$2
artefacts=$3
objdump=$4
windres=$5
wine_run=$6

for tool in cpack unzip "$objdump" "$windres"; do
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
    echo "FAILED: cpack could not build the zip"
    exit 1
fi
name=QuillfernGames-$version-win64
zip="$artefacts/$name.zip"
[ -f "$zip" ] || { ls "$artefacts"; echo "FAILED: no zip named $name.zip"; exit 1; }
echo "zip: $name.zip, $(stat -c %s "$zip") bytes"
unzip -l "$zip"

# The program folder as the build laid it out beside the executable (which shares its folder
# with the test executables, so only the program's folders are walked).
program="$build/bin"
expected_files=$(
    cd "$program" && {
        echo QuillfernGames.exe
        find Gif Image Artwork "File Download" Update -type f
    } | sed "s|^|$name/|" | LC_ALL=C sort)
expected_dirs=$(
    cd "$program" && {
        echo "$name"
        find Gif Image Artwork "File Download" Update -type d | sed "s|^|$name/|"
    } | LC_ALL=C sort)
entries=$(unzip -Z1 "$zip")
actual_files=$(grep -v '/$' <<<"$entries" | LC_ALL=C sort)
# A folder is in the zip by an entry of its own or as the place of an entry.
actual_dirs=$(awk '{
        sub("/$", "")
        n = split($0, part, "/")
        path = part[1]
        for (i = 1; i < n; i++) { print path; path = path "/" part[i + 1] }
    }' <<<"$(grep -v '/$' <<<"$entries")"
    grep '/$' <<<"$entries" | sed 's|/$||'
    )
actual_dirs=$(grep -v '^$' <<<"$actual_dirs" | LC_ALL=C sort -u)
if [ "$actual_files" != "$expected_files" ]; then
    fail "the zip's files are not the program folder's"
    diff <(echo "$expected_files") <(echo "$actual_files")
fi
if [ "$actual_dirs" != "$expected_dirs" ]; then
    fail "the zip's folders are not the program folder's"
    diff <(echo "$expected_dirs") <(echo "$actual_dirs")
fi
# The folders the program writes into are empty and must still be there once unpacked.
for folder in "File Download" Update; do
    grep -qx "$name/$folder/" <<<"$entries" || fail "no entry for the empty folder '$folder'"
done
for file in Artwork/QuillfernGames.png; do
    grep -qx "$name/$file" <<<"$entries" || fail "no $file"
done
if [ "$(grep -ci '\.exe$' <<<"$actual_files")" != 1 ]; then
    fail "executables other than the program: $(grep -i '\.exe$' <<<"$actual_files" | tr '\n' ' ')"
fi
[ "$(grep -c '/Gif/' <<<"$actual_files")" -gt 0 ] || fail "no GIF pictures"

unpacked="$artefacts/unpacked"
mkdir -p "$unpacked"
unzip -q "$zip" -d "$unpacked" || fail "the zip does not unpack"
exe="$unpacked/$name/QuillfernGames.exe"
[ -d "$unpacked/$name/File Download" ] && [ -d "$unpacked/$name/Update" ] ||
    fail "the empty folders are not there once unpacked"

# Imports: Windows' own DLLs only, nothing of the compiler's runtime or a library of ours.
dlls=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
echo "imported DLLs:" $dlls
[ -n "$dlls" ] || fail "objdump lists no imported DLL"
system_dlls='advapi32 comctl32 comdlg32 crypt32 bcrypt gdi32 gdiplus imm32 kernel32 msimg32 msvcrt ole32 oleaut32 shell32 shlwapi user32 uxtheme version winhttp wininet winmm ws2_32'
for dll in $dlls; do
    base=$(tr '[:upper:]' '[:lower:]' <<<"${dll%.[dD][lL][lL]}")
    [[ " $system_dlls " == *" $base "* ]] || fail "$dll is not a system DLL"
done

# The resources, read back from the executable by the resource compiler.
if ! "$windres" -J coff -i "$exe" -O rc -o "$artefacts/resources.rc" 2>"$artefacts/windres.log"; then
    cat "$artefacts/windres.log"
    fail "windres cannot read the executable's resources"
fi
rc=$(cat "$artefacts/resources.rc" 2>/dev/null)
IFS=. read -r major minor patch <<<"$version"
for line in "FILEVERSION $major, $minor, $patch, 0" "PRODUCTVERSION $major, $minor, $patch, 0" \
        'FILETYPE 0x1' 'VALUE "ProductName", "Quillfern Games"' \
        'VALUE "OriginalFilename", "QuillfernGames.exe"' \
        "VALUE \"FileVersion\", \"$version\"" "VALUE \"ProductVersion\", \"$version\"" \
        'VALUE "FileDescription", "Quillfern Games: ' 'VALUE "Translation", 0x409, 1200'; do
    grep -qF "$line" <<<"$rc" || fail "the version resource has no '$line'"
done
# The icon: group 1 (the one Explorer shows) with a picture for each size the artwork
# generator renders, each picture a resource of its own.
group=$(sed -n '/^1 14 \/\* RT_GROUP_ICON \*\//,/^END/p' <<<"$rc")
sizes=$(sed -n 's/^ *"\\\([0-7]*\)\\\([0-7]*\)\\000\\000", 1, 32,.*/\1 \2/p' <<<"$group" |
    while read -r width height; do
        width=$((8#$width)); height=$((8#$height))
        # 0 stands for 256 in an icon directory.
        [ "$width" = "$height" ] || echo "not-square"
        echo $((width == 0 ? 256 : width))
    done | tr '\n' ' ')
echo "icon sizes: $sizes"
[ "$sizes" = "16 24 32 48 64 128 256 " ] || fail "the icon's sizes are '$sizes', not 16 to 256"
pictures=$(grep -c '^[0-9]* 3 /\* RT_ICON \*/' <<<"$rc")
[ "$pictures" = 7 ] || fail "$pictures icon pictures in the executable, not 7"

# The unpacked program under wine64, in a network namespace of its own with no device up:
# its start-up window, then the notice of the lost connection over it, and its own end 15 s
# later with exit code 0. Wine's null display driver (the prefix of wine_run.sh) gives the
# windows no screen, so their titles are read from Wine's trace of the window calls; the
# Linux tree's e2e_wine_* cases look at the screens of the build's program on a display.
if ! [ -x /usr/lib/wine/wine64 ] && ! command -v wine64 >/dev/null; then
    echo "not started under Wine: wine64 is not installed"
elif ! netns=$(for option in "" --map-root-user; do
        unshare --net $option true 2>/dev/null && { echo "unshare --net $option"; break; }
    done) || [ -z "$netns" ]; then
    echo "not started under Wine: no network namespace can be made here"
else
    start=$(date +%s.%N)
    code=0
    (cd "$unpacked/$name" && WINEDEBUG=-all,+win timeout 120 $netns -- \
        "$wine_run" "$build/wine-prefix-zip" ./QuillfernGames.exe) \
        >"$artefacts/wine.out" 2>"$artefacts/wine.trace" || code=$?
    took=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
    echo "under Wine without a network: exit code $code after $took s"
    [ "$code" = 0 ] || fail "the unpacked program's exit code under Wine is $code, expected 0"
    titles=$(sed -n 's/^.*trace:win:set_window_text L"\(Sample Multi-GIF Viewer\|Connection Lost!\)"$/\1/p' \
        "$artefacts/wine.trace" | uniq | tr '\n' '|')
    # (The start-up window sets its title again later on.)
    [[ "$titles" == "Sample Multi-GIF Viewer|Connection Lost!|"* ]] ||
        fail "the windows under Wine were '$titles', not the start-up window and then the notice"
    awk -v s="$took" 'BEGIN { exit !(s >= 15) }' ||
        fail "the program ended $took s after it started, before the notice's 15 s"
fi

exit $failed
