#!/usr/bin/env bash
# png_icon.sh <output .ico> <png>...: writes a Windows icon file holding the PNG pictures as
# they are (an icon directory entry may point at a PNG stream since Windows Vista), so the
# artwork generator's own renderings become the program's icon without a converter. Each
# picture's size is read from its IHDR header; 256 pixels are written as 0, as ICO demands.
set -euo pipefail
out=$1
shift
[ $# -ge 1 ] || { echo "usage: png_icon.sh <output .ico> <png>..." >&2; exit 2; }

le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $((($1 >> 16) & 65535)); }
# be32 <file> <offset>: a big-endian 32-bit number in a file.
be32() { echo $((16#$(od -An -tx1 -j "$2" -N4 "$1" | tr -d ' \n'))); }

tmp="$out.tmp"
trap 'rm -f "$tmp"' EXIT
{
    le16 0; le16 1; le16 $#
    offset=$((6 + 16 * $#))
    for png in "$@"; do
        if [ "$(od -An -tx1 -N8 "$png" | tr -d ' \n')" != 89504e470d0a1a0a ] ||
           [ "$(od -An -c -j12 -N4 "$png" | tr -d ' \n')" != IHDR ]; then
            echo "png_icon.sh: $png is not a PNG picture" >&2
            exit 1
        fi
        width=$(be32 "$png" 16)
        height=$(be32 "$png" 20)
        if [ "$width" -lt 1 ] || [ "$width" -gt 256 ] || [ "$height" -lt 1 ] || [ "$height" -gt 256 ]; then
            echo "png_icon.sh: $png is ${width}x${height}; an icon holds 1 to 256 pixels a side" >&2
            exit 1
        fi
        size=$(stat -c %s "$png")
        printf "\\x$(printf %02x $((width & 255)))\\x$(printf %02x $((height & 255)))"
        printf '\x00\x00'        # no palette, reserved
        le16 1; le16 32          # planes, bits per pixel
        le32 "$size"; le32 "$offset"
        offset=$((offset + size))
    done
    cat "$@"
} >"$tmp"
mv "$tmp" "$out"
