# A virtual display (Xvfb) for the tests. The server picks a free number itself and tells it
# (-displayfd): two tests side by side cannot pick the same one, as xvfb-run -a can. It never
# resets (-noreset): a server resets when its last client leaves, and a client connecting
# during the reset (right after a readiness check's own client left, say) is refused.

# virtual_display_start <width>x<height> <folder>: starts the server, its output in
# <folder>/xvfb.out; exports DISPLAY and sets VIRTUAL_DISPLAY_PID once a client can connect.
# On failure says why on standard output and returns 1 (the server may still be running).
virtual_display_start() {
    local size=$1 folder=$2 _
    rm -f "$folder/display"
    Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${size}x24" 3>"$folder/display" \
        >"$folder/xvfb.out" 2>&1 &
    VIRTUAL_DISPLAY_PID=$!
    for _ in $(seq 1 300); do
        [ -s "$folder/display" ] && break
        kill -0 "$VIRTUAL_DISPLAY_PID" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$folder/display" ]; then
        echo "FAILED: Xvfb did not start: $(cat "$folder/xvfb.out")"
        return 1
    fi
    export DISPLAY=:$(head -n 1 "$folder/display")
    for _ in $(seq 1 300); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "FAILED: no client could connect to the display $DISPLAY: $(cat "$folder/xvfb.out")"
    return 1
}
