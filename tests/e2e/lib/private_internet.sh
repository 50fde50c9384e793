# The real program, unchanged, in a private Internet of its own: a network namespace with
# only the loopback device, in which the probe's host and every host of the program's built-in
# links resolve to the tests' web servers (tools/fault_server.cpp), the servers' certificate
# comes from a test authority that the system trust store accepts, and a virtual display runs.
# Files the program writes go to folders of the test, laid over the program folder's own.
#
# Sourced by the scenario scripts, which are called as
#     <scenario> <program executable> <artefact folder> <test tools folder> <source folder>
# and first call e2e_enter "$@": outside the namespace it runs the scenario again inside one
# (or skips the test with exit code 77 where no namespace can be made).
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/virtual_display.sh"

e2e_skip() {
    echo "skipped: $*"
    exit 77
}

# A failure is told on standard error and marked in a file, so that one found in a command
# substitution (whose output is captured) is neither lost nor taken for a result.
e2e_fail() {
    echo "FAILED: $*" >&2
    e2e_failed=1
    [ -n "${E2E_WORK:-}" ] && : >"$E2E_WORK/failed"
}

# e2e_wait_for <seconds> <what is awaited> <command...>: runs the command every 0.1 s until it
# succeeds. A busy machine makes everything slow, so tests wait for what they need to see,
# never for a fixed time; when the time is up the test fails and says what it waited for.
e2e_wait_for() {
    local seconds=$1 what=$2 deadline
    shift 2
    deadline=$(($(date +%s%N) + seconds * 1000000000))
    until "$@"; do
        if [ "$(date +%s%N)" -ge "$deadline" ]; then
            e2e_fail "waited $seconds s for $what"
            return 1
        fi
        sleep 0.1
    done
}

# The catalog's packages: "<dialog caption>|<path in this run's program folder>" a line, the
# save path's backslashes as slashes. Checks look at these final names only: while a
# download runs, the body grows in a hidden partial file beside its final name, and is
# renamed to it once it is whole.
e2e_catalog_packages() {
    awk -v folder="$E2E_FOLDER" '
        function quoted(line) { sub(/^[^"]*"/, "", line); sub(/",[^"]*$/, "", line); return line }
        index($0, ".caption = \"") { caption = quoted($0) }
        index($0, ".savePath = \"") { path = quoted($0); gsub(/\\\\/, "/", path); print caption "|" folder "/" path }
    ' "$E2E_SOURCE/src/download/catalog.cpp"
}

# e2e_save_path <dialog caption>: where the program saves that dialog's package.
e2e_save_path() {
    e2e_catalog_packages | awk -F'|' -v want="$1" '$1 == want { print $2; found = 1; exit }
                                                   END { exit !found }'
}

# e2e_same_file <file> <expected>: whether the file exists and equals the expected one.
e2e_same_file() {
    [ -f "$1" ] && cmp -s "$1" "$2"
}

# e2e_final_files <marker file>: the files the program wrote under final names since the
# marker was made, one a line (hidden partial bodies and their validators left out).
e2e_final_files() {
    find "$E2E_FOLDER" -type f -newer "$1" ! -name '.*.part' ! -name '.*.part.validator' | sort
}

e2e_enter() {
    E2E_PROGRAM=$(realpath -m "$1")
    E2E_ARTEFACTS=$(realpath -m "$2")
    E2E_TOOLS=$(realpath -m "$3")
    E2E_SOURCE=$(realpath -m "$4")
    if [ -z "${E2E_INSIDE:-}" ]; then
        local tool
        for tool in unshare ip Xvfb xdotool xwininfo tesseract openssl import; do
            command -v "$tool" >/dev/null || e2e_skip "'$tool' is not installed (see scripts/setup.sh)"
        done
        [ -x "$E2E_PROGRAM" ] || { echo "FAILED: no program at $E2E_PROGRAM"; exit 1; }
        unshare --net --mount true 2>/dev/null || e2e_skip "cannot create a network namespace"
        E2E_INSIDE=1 exec unshare --net --mount --propagation private -- bash "$0" "$@"
    fi
    [ -n "${E2E_TRACE:-}" ] && set -x
    e2e_failed=0
    e2e_pids=()
    E2E_WORK=$E2E_ARTEFACTS/run
    rm -rf "$E2E_WORK"
    mkdir -p "$E2E_WORK"
    E2E_CONTROL=$E2E_WORK/control
    E2E_REQUESTS=$E2E_WORK/requests.log
    E2E_FOLDER=$E2E_WORK/program
    E2E_FILES="$E2E_FOLDER/File Download"
    E2E_UPDATE=$E2E_FOLDER/Update
    : >"$E2E_CONTROL"
    : >"$E2E_REQUESTS"
    trap e2e_stop_all EXIT
    trap 'exit 1' TERM INT
}

# Every process this scenario started, newest first; and the ADB server of this namespace.
e2e_stop_all() {
    local i
    for ((i = ${#e2e_pids[@]} - 1; i >= 0; i--)); do
        kill "${e2e_pids[i]}" 2>/dev/null
        wait "${e2e_pids[i]}" 2>/dev/null
    done
    e2e_pids=()
    e2e_stop_adb_server
}

# The program starts the ADB server on port 5037 (this namespace's own) after a verified
# download when adb is installed, as a scenario may; the server outlives them both.
e2e_stop_adb_server() {
    command -v adb >/dev/null || return 0
    HOME=$E2E_WORK/home adb kill-server >/dev/null 2>&1
}

# The hosts the program knows: every host of an http(s) address in its sources.
e2e_program_hosts() {
    grep -rhoE 'https?://[A-Za-z0-9.-]+' "$E2E_SOURCE/src" | sed -E 's|https?://||' | sort -u
}

# e2e_start_network [host...]: the named hosts resolve to the server whose certificate no
# authority vouches for; every other host of the program to the trusted one.
e2e_start_network() {
    local net=$E2E_WORK/net host sans="" untrusted=" $* "
    mkdir -p "$net"
    ip link set lo up || e2e_skip "cannot bring up the loopback device"
    for host in $(e2e_program_hosts); do sans+="${sans:+,}DNS:$host"; done
    {
        openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
            -keyout "$net/ca.key" -out "$net/ca.pem" -days 2 -subj "/CN=Quillfern Test Authority"
        openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
            -keyout "$net/server.key" -out "$net/server.csr" -subj "/CN=Quillfern test server"
        openssl x509 -req -in "$net/server.csr" -CA "$net/ca.pem" -CAkey "$net/ca.key" \
            -CAcreateserial -out "$net/server.pem" -days 2 \
            -extfile <(printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\n' "$sans")
        openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
            -keyout "$net/rogue.key" -out "$net/rogue.pem" -days 2 -subj "/CN=Quillfern test server" \
            -addext "subjectAltName=$sans"
    } >"$net/openssl.log" 2>&1 || { echo "FAILED: openssl could not make the certificates"; exit 1; }

    # The system's trust store with the test authority added, in both forms OpenSSL reads:
    # the bundle file and the folder of certificates named by their subject hash.
    cp -a /etc/ssl/certs "$net/certs"
    cp "$net/ca.pem" "$net/certs/quillfern-test-ca.pem"
    ln -s quillfern-test-ca.pem "$net/certs/$(openssl x509 -hash -noout -in "$net/ca.pem").0"
    cat "$net/ca.pem" >>"$net/certs/ca-certificates.crt"
    mount --bind "$net/certs" /etc/ssl/certs || e2e_skip "cannot mount over /etc/ssl/certs"

    {
        echo "127.0.0.1 localhost"
        for host in $(e2e_program_hosts); do
            if [[ $untrusted == *" $host "* ]]; then echo "127.0.0.2 $host"; else echo "127.0.0.1 $host"; fi
        done
    } >"$net/hosts"
    mount --bind "$net/hosts" /etc/hosts || e2e_skip "cannot mount over /etc/hosts"

    "$E2E_TOOLS/e2e_fault_server" --control "$E2E_CONTROL" --log "$E2E_REQUESTS" \
        --cert "$net/server.pem" --key "$net/server.key" \
        --untrusted-cert "$net/rogue.pem" --untrusted-key "$net/rogue.key" >"$net/server.out" 2>&1 &
    e2e_pids+=($!)
    local _
    for _ in $(seq 1 100); do
        grep -q listening "$net/server.out" && return 0
        kill -0 "${e2e_pids[-1]}" 2>/dev/null || break
        sleep 0.1
    done
    echo "FAILED: the test server did not start: $(cat "$net/server.out")"
    exit 1
}

# e2e_serve <rule>...: the server's rules from now on (see tools/fault_server.cpp).
e2e_serve() {
    printf '%s\n' "$@" >"$E2E_CONTROL.new"
    mv "$E2E_CONTROL.new" "$E2E_CONTROL"
}

# e2e_body <name> <bytes>: a file of random bytes beside the control file, for e2e_serve.
e2e_body() {
    head -c "$2" /dev/urandom >"$E2E_WORK/$1"
}

e2e_start_display() {
    local width=${1:-1366} height=${2:-768}
    # Display sockets of this namespace's own: the folder is shared with every other display
    # of the machine, and a display of the same number elsewhere must not be reached.
    mkdir -p /tmp/.X11-unix
    mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix || e2e_skip "cannot mount over /tmp/.X11-unix"
    virtual_display_start "${width}x${height}" "$E2E_WORK"
    local started=$?
    e2e_pids+=("$VIRTUAL_DISPLAY_PID")
    [ "$started" = 0 ] || exit 1
}

# Openbox on the display: it frames, stacks, focuses, minimises and closes windows as a
# desktop does. Returns once it has claimed the screen.
e2e_start_window_manager() {
    local tool
    for tool in openbox xprop; do
        command -v "$tool" >/dev/null || e2e_skip "'$tool' is not installed (see scripts/setup.sh)"
    done
    HOME=$E2E_WORK openbox --sm-disable >"$E2E_WORK/openbox.out" 2>&1 &
    e2e_pids+=($!)
    e2e_wait_for 30 "openbox to claim the screen (its output: $E2E_WORK/openbox.out)" e2e_window_manager_up ||
        e2e_finish
}

e2e_window_manager_up() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# The program folder of this run: the built one, its files linked, not copied. The program
# replaces files when it saves, so the built folder's files stay as they are.
e2e_program_folder() {
    [ -d "$E2E_FOLDER" ] || cp -al "$(dirname "$E2E_PROGRAM")" "$E2E_FOLDER"
}

# Starts the program from the folder of this run. E2E_PROGRAM_PID is its process.
e2e_start_program() {
    e2e_program_folder
    # A home of the run's own: an ADB server the program starts keeps its key there.
    mkdir -p "$E2E_WORK/home"
    (cd "$E2E_FOLDER" && HOME=$E2E_WORK/home QT_QPA_PLATFORM=xcb exec "./$(basename "$E2E_PROGRAM")") \
        >"$E2E_WORK/program.out" 2>&1 &
    E2E_PROGRAM_PID=$!
    E2E_PROGRAM_START=$(date +%s.%N)
    e2e_pids+=("$E2E_PROGRAM_PID")
}

# e2e_wait_program_end <seconds>: sets E2E_EXIT_CODE to the program's exit code, or to
# "running". (Only this shell, not a subshell, can wait for the program: call it directly.)
e2e_wait_program_end() {
    local _
    for _ in $(seq 1 $(($1 * 10))); do
        kill -0 "$E2E_PROGRAM_PID" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$E2E_PROGRAM_PID" 2>/dev/null; then
        E2E_EXIT_CODE=running
        return
    fi
    wait "$E2E_PROGRAM_PID"
    E2E_EXIT_CODE=$(e2e_program_exit_code $?)
}

# LeakSanitizer checks for leaks at exit by stopping every thread from a tracer of its own.
# With this toolchain's runtime that tracer itself sometimes dies ("Tracer caught signal 11")
# while threads of Qt are ending at the same moment; the runtime then says "LeakSanitizer has
# encountered a fatal error" and ends the program with exit code 1, though the program did
# nothing wrong and nothing was checked (seen in about one scenario run in thirty under ASan).
# True when that, and no other sanitizer report, is in the program's output.
e2e_leak_check_crashed() {
    local out=$E2E_WORK/program.out
    grep -q 'Tracer caught signal' "$out" &&
        grep -q 'LeakSanitizer has encountered a fatal error' "$out" &&
        ! grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: .*Sanitizer|Sanitizer:DEADLYSIGNAL' "$out"
}

# e2e_program_exit_code <code>: the program's own exit code: 0 for the exit code 1 of a leak
# check whose tracer crashed (said on standard error), otherwise <code>.
e2e_program_exit_code() {
    if [ "$1" = 1 ] && e2e_leak_check_crashed; then
        echo "note: LeakSanitizer's tracer crashed at the program's exit; leaks were not checked in this run" >&2
        echo 0
        return
    fi
    echo "$1"
}

# Sanitizer reports and crashes in the program's output.
e2e_check_program_output() {
    # A sanitizer that cannot do its work ("LeakSanitizer has encountered a fatal error") ends
    # the program with its own exit code too.
    local report='ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: .*Sanitizer|Sanitizer has encountered a fatal error|Sanitizer:DEADLYSIGNAL'
    e2e_leak_check_crashed &&
        report='ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: .*Sanitizer|Sanitizer:DEADLYSIGNAL'
    if grep -qE "$report" "$E2E_WORK/program.out"; then
        e2e_fail "a sanitizer report (in $E2E_WORK/program.out):"
        grep -m 5 -E "$report|ERROR" "$E2E_WORK/program.out"
    fi
}

e2e_finish() {
    e2e_check_program_output
    [ -e "$E2E_WORK/failed" ] && e2e_failed=1
    e2e_stop_all
    # CI keeps only the end of its output, and artefacts vanish with its machine: what the
    # program said last is often the reason.
    if [ "$e2e_failed" != 0 ] && [ -s "$E2E_WORK/program.out" ]; then
        echo "the last lines of the program's output:"
        tail -n 15 "$E2E_WORK/program.out" | sed 's/^/    /'
    fi
    echo "artefacts: $E2E_ARTEFACTS"
    [ "$e2e_failed" = 0 ] && echo "passed"
    exit "$e2e_failed"
}
