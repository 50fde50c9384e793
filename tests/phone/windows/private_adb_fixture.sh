#!/usr/bin/env bash
# The private adb server of the Windows phone tests, on the machine's side of Wine.
#   private_adb_fixture.sh start <folder> <source folder> [<fake phone program>]
#   private_adb_fixture.sh stop <folder>
# start: Debian's adb server on a free loopback port, with a home folder of its own (its
# keys), and three of the tests' fake phones (tests/e2e/tools/fake_phone.cpp; built here with
# the machine's compiler unless a built one is given) on ports of their own, connected to it:
# one that installs, one whose package manager refuses early for want of room, one unplugged
# in the middle of a package. Then <folder>/server.txt says where they are, for the tests
# under Wine. Exit 77 without adb.
# stop: kills the server and the phone and removes <folder>. Every adb command names its
# port: nothing here talks to a server on 5037.
set -euo pipefail
action=$1
if [ "$action" = start ] && ! command -v adb >/dev/null; then
    echo "adb is not installed (Debian package adb)"
    exit 77
fi
folder=$(realpath -m "$2")
state=$folder/state
model="Quillfern Test Phone"

adb_here() {
    env -u ADB_VENDOR_KEYS -u ANDROID_SERIAL -u ADB_SERVER_SOCKET HOME="$folder/home" adb -P "$port" "$@" \
        </dev/null
}

alive() {  # pid; one that ended but is not reaped yet (a zombie) counts as gone
    local stat
    stat=$(ps -o stat= -p "$1" 2>/dev/null) && [ "${stat:0:1}" != Z ]
}

listening() {  # port
    ss -ltnH "sport = :$1" | grep -q .
}

stop() {
    [ -f "$state" ] || { rm -rf "$folder"; return 0; }
    # shellcheck source=/dev/null
    source "$state"
    if [ -n "${port:-}" ]; then
        adb_here kill-server >/dev/null 2>&1 || true
        for _ in $(seq 50); do listening "$port" || break; sleep 0.1; done
        if listening "$port"; then
            # kill-server went unheard: the process that listens on the port is our server.
            for pid in $(ss -ltnpH "sport = :$port" | grep -o 'pid=[0-9]*' | cut -d= -f2 | sort -u); do
                kill -9 "$pid" 2>/dev/null || true
            done
        fi
    fi
    for pid in ${phone_pids:-}; do
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do alive "$pid" || break; sleep 0.1; done
        alive "$pid" && kill -9 "$pid" 2>/dev/null || true
    done
    rm -rf "$folder"
}

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

fail() {
    echo "$*" >&2
    for log in "$folder"/*.out; do [ -f "$log" ] && { echo "--- $log"; cat "$log"; } >&2; done
    stop
    exit 1
}

if [ "$action" = stop ]; then
    stop
    exit 0
fi

source_folder=$3
phone=${4:-}
stop  # what a run that ended without its clean-up left
mkdir -p "$folder/home"
if [ -z "$phone" ]; then
    tests=$source_folder/tests
    phone=$(dirname "$folder")/linux-fake-phone
    if [ ! -x "$phone" ] || [ "$tests/e2e/tools/fake_phone.cpp" -nt "$phone" ] ||
        [ "$tests/phone/fake_adb_device.cpp" -nt "$phone" ] || [ "$tests/phone/fake_adb_device.h" -nt "$phone" ]; then
        nice c++ -std=c++20 -O2 -pthread -I"$tests" "$tests/e2e/tools/fake_phone.cpp" \
            "$tests/phone/fake_adb_device.cpp" -o "$phone.new"
        mv "$phone.new" "$phone"
    fi
fi

port=$(free_port)
printf 'port=%s\nphone_pids=\n' "$port" >"$state"
adb_here start-server >"$folder/adb.out" 2>&1 || fail "adb start-server failed"

# start_phone <name> [<outcome>...]: a phone connected to the server; its serial in $serial.
start_phone() {
    local name=$1 phone_port
    shift
    # The phone ends by itself after an hour, should the clean-up never come.
    timeout 3600 "$phone" "$folder/$name.apk" "$model" "$@" </dev/null >"$folder/$name.out" 2>&1 &
    echo "phone_pids+=\" $!\"" >>"$state"
    for _ in $(seq 100); do grep -qs '^listening ' "$folder/$name.out" && break; sleep 0.1; done
    phone_port=$(awk '/^listening / { print $2 }' "$folder/$name.out")
    [ -n "$phone_port" ] || fail "the fake phone $name did not start"
    serial=127.0.0.1:$phone_port
    adb_here connect "$serial" >>"$folder/adb.out" 2>&1 || fail "adb connect $serial failed"
    for _ in $(seq 300); do
        adb_here devices 2>/dev/null | grep -qE "^$serial[[:space:]]+device\$" && return 0
        sleep 0.1
    done
    fail "the server does not list $serial"
}

start_phone installs
installs=$serial
start_phone refuses "answer=Failure [INSTALL_FAILED_INSUFFICIENT_STORAGE]" answer-after=131072
refuses=$serial
start_phone unplugged gone-after=262144
unplugged=$serial

{
    printf 'port %s\nmodel %s\n' "$port" "$model"
    printf 'serial %s\ninstalled Z:%s\n' "$installs" "$folder/installs.apk"
    printf 'refusing %s\nunplugging %s\n' "$refuses" "$unplugged"
} >"$folder/server.txt.partial"
mv "$folder/server.txt.partial" "$folder/server.txt"
echo "adb server on port $port; fake phones $installs (installs), $refuses (refuses), $unplugged (unplugged)"
