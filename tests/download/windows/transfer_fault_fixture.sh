#!/usr/bin/env bash
# The transfer cases' fault server on the machine's side of Wine.
#   transfer_fault_fixture.sh start <folder> <source folder> <wine_run.sh> <prefix> <test_authority.exe> [<server program>]
#   transfer_fault_fixture.sh stop <folder> <wine_run.sh> <prefix> <test_authority.exe>
# start: runs tests/download/windows/transfer_fault_server (built here with the machine's
# compiler and Qt unless a built one is given) on free loopback ports, waits for its
# <folder>/server.txt, and has its test authority trusted in the Wine prefix's Root store.
# Exit 77 without the machine's Qt Network or openssl.
# stop: takes the authority out of the prefix's store, kills the server and removes <folder>.
set -euo pipefail
action=$1
folder=$(realpath -m "$2")

alive() {  # pid; one that ended but is not reaped yet (a zombie) counts as gone
    local stat
    stat=$(ps -o stat= -p "$1" 2>/dev/null) && [ "${stat:0:1}" != Z ]
}

stop() {
    if [ -f "$folder/ca.pem" ] && [ -n "${authority:-}" ]; then
        "$wine_run" "$prefix" "$authority" remove "Z:$folder/ca.pem" || true
    fi
    if [ -f "$folder/pid" ]; then
        pid=$(cat "$folder/pid")
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do alive "$pid" || break; sleep 0.1; done
        alive "$pid" && kill -9 "$pid" 2>/dev/null || true
    fi
    rm -rf "$folder"
}

if [ "$action" = stop ]; then
    wine_run=$3 prefix=$(realpath -m "$4") authority=$5
    stop
    exit 0
fi

source_dir=$(realpath "$3")
wine_run=$4 prefix=$(realpath -m "$5") authority=$6
server=${7:-}
command -v openssl >/dev/null || { echo "openssl is not installed"; exit 77; }
stop
mkdir -p "$folder"
if [ -z "$server" ]; then
    pkg-config --exists Qt6Network || { echo "Qt Network's development files are not installed"; exit 77; }
    server=$folder.bin/transfer_fault_server
    sources=("$source_dir/tests/download/windows/transfer_fault_server.cpp"
             "$source_dir/tests/download/transfer_case_routes.cpp"
             "$source_dir/tests/download/local_http_server.cpp")
    newest=$(ls -t "${sources[@]}" "$source_dir/tests/download/"*.h 2>/dev/null | head -1)
    if [ ! -x "$server" ] || [ "$newest" -nt "$server" ]; then
        mkdir -p "$folder.bin"
        # shellcheck disable=SC2046
        g++ -std=c++20 -O1 -fPIC -I"$source_dir/tests" -I"$source_dir/src" "${sources[@]}" \
            $(pkg-config --cflags --libs Qt6Network) -o "$server.new"
        mv "$server.new" "$server"
    fi
fi
# The server's own output goes to a file: CTest waits for the end of a test's output, and the
# server outlives this script.
setsid "$server" "$folder" </dev/null >"$folder/server.out" 2>&1 &
echo $! >"$folder/pid"
for _ in $(seq 300); do
    if [ -f "$folder/server.txt" ]; then
        cat "$folder/server.txt"
        "$wine_run" "$prefix" "$authority" add "Z:$folder/ca.pem" && exit 0
        echo "FAILED: the test authority could not be trusted in $prefix"
        break
    fi
    alive "$(cat "$folder/pid")" || break
    sleep 0.1
done
echo "FAILED: the fault server did not start"
cat "$folder/server.out"
stop
exit 1
