#!/usr/bin/env bash
# fetch_debian_source.sh <source package> <folder> [<binary package>]
#
# Unpacks the Debian source of <source package> into <folder>/<source package>/ (nothing is
# done when it is there already): the version of the machine's own <binary package> when it
# is installed and the mirror still has its source, otherwise the newest the mirror has. The Windows
# build cross-compiles such libraries from their sources, so both builds run the same code.
#
# The machine's apt set-up is left as it is: the source index goes to a private list folder
# that lives beside the unpacked source, and the deb-src entries name the same mirrors and
# suites as the machine's own deb entries, signed by the same keyring.
set -euo pipefail
package=$1
folder=$(realpath -m "$2")
binary=${3:-}
if [ -f "$folder/$package/.unpacked" ]; then
    exit 0
fi
apt_dir="$folder/.apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$folder"

# deb-src lines from the machine's deb entries, in both the one-line and the deb822 format.
sources="$apt_dir/sources.list"
: >"$sources"
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$list" ] || continue
    sed -n 's/^deb \(.*\)$/deb-src \1/p' "$list" >>"$sources"
done
for list in /etc/apt/sources.list.d/*.sources; do
    [ -f "$list" ] || continue
    awk '
        function flush() {
            if (types ~ /(^| )deb( |$)/ && uris != "")
                for (i = split(suites, s, " "); i > 0; i--)
                    printf "deb-src [signed-by=%s] %s %s %s\n", key, uris, s[i], components
            types = uris = suites = components = key = ""
        }
        /^[[:space:]]*$/ { flush(); next }
        /^Types:/ { sub(/^Types:[[:space:]]*/, ""); types = $0 }
        /^URIs:/ { sub(/^URIs:[[:space:]]*/, ""); uris = $0 }
        /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); suites = $0 }
        /^Components:/ { sub(/^Components:[[:space:]]*/, ""); components = $0 }
        /^Signed-By:/ { sub(/^Signed-By:[[:space:]]*/, ""); key = $0 }
        END { flush() }
    ' "$list" >>"$sources"
done

options=(-o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Etc::SourceList=$sources"
         -o "Dir::Etc::SourceParts=/nonexistent" -o "Dir::Cache=$apt_dir/cache"
         -o "Dir::State::status=/var/lib/dpkg/status" -o "APT::Sandbox::User=root")
apt-get "${options[@]}" -q update >/dev/null

# Candidate versions: the installed one first, then every one the index lists, newest first
# (a mirror's index can name a version whose files it no longer holds).
candidates=()
if [ -n "$binary" ]; then
    installed=$(dpkg-query -W -f='${source:Version}' "$binary" 2>/dev/null || true)
    [ -z "$installed" ] || candidates+=("$installed")
fi
while read -r listed; do
    candidates+=("$listed")
done < <(apt-cache "${options[@]}" showsrc "$package" 2>/dev/null | sed -n 's/^Version: //p' |
         sort -u | sort -r -V)

work=$(mktemp -d "$folder/.fetch.XXXXXX")
trap 'rm -rf "$work"' EXIT
fetched=""
for version in "${candidates[@]}"; do
    rm -f "$work"/*
    if (cd "$work" && apt-get "${options[@]}" -q source --download-only "$package=$version" \
            >/dev/null 2>&1); then
        fetched=$version
        break
    fi
done
if [ -z "$fetched" ]; then
    echo "fetch_debian_source.sh: no source of $package could be fetched" >&2
    exit 1
fi
dsc=$(ls "$work"/*.dsc)
(cd "$work" && dpkg-source --no-check -x "$(basename "$dsc")" unpacked >/dev/null)
rm -rf "${folder:?}/$package"
mv "$work/unpacked" "$folder/$package"
echo "$fetched" >"$folder/$package/.unpacked"
