#!/usr/bin/env bash
# The layers of src/, as the build's libraries stand on each other: each folder may include
# only the folders below it. A window library cannot see Qt at all (it is not linked with Qt,
# so a Qt header does not compile there); this check keeps the project's own back arrows out:
# a lower layer reaching up, a window folder reaching into a backend, or one window folder
# into another's.
#   check_includes.sh <source root>
set -euo pipefail
root=$1

# folder: the include prefixes its files may use ("platform/*.h" = the platform layer's
# top-level headers, i.e. its Qt-free interfaces).
rules=(
    "platform/win32:platform/win32/"
    "gif:gif/ platform/win32/"
    "package:package/"
    "phone:phone/"
    "platform/ui:platform/ui/ platform/win32/ platform/*.h"
    "shell:shell/ gif/ platform/ui/ platform/win32/ platform/*.h"
    "catalog:catalog/ platform/ui/ platform/win32/ platform/*.h"
    "download:download/ package/ phone/ platform/ui/ platform/win32/ platform/*.h"
)
# Top-level platform headers that belong to a backend, never to the windows.
backend_only="platform/message_box.h platform/message_box_icon.h platform/time_of_day.h"

faults=0
for rule in "${rules[@]}"; do
    folder=${rule%%:*}
    allowed=${rule#*:}
    while IFS= read -r line; do
        file=${line%%:*}
        included=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"${line#*:}")
        ok=0
        # A name without a folder is a file beside the includer.
        [[ $included == */* ]] || ok=1
        for prefix in $allowed; do
            case $prefix in
                platform/\*.h)
                    if [[ $included =~ ^platform/[a-z0-9_]+\.h$ ]] &&
                        [[ " $backend_only " != *" $included "* ]]; then ok=1; fi ;;
                *) [[ $included == "$prefix"* ]] && ok=1 ;;
            esac
        done
        if [ "$ok" = 0 ]; then
            echo "$file includes \"$included\": $folder may include only: $allowed"
            faults=$((faults + 1))
        fi
    done < <(cd "$root" && find "$folder" -maxdepth 2 \( -name '*.h' -o -name '*.cpp' \) -print0 |
             xargs -0 grep -H -E '^\s*#\s*include\s+"' || true)
done
if [ "$faults" -gt 0 ]; then
    echo "$faults include(s) against the layers"
    exit 1
fi
echo "every include keeps to the layers"
