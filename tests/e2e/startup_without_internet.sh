#!/usr/bin/env bash
# End to end: the real program from its program folder, on a virtual display, on a machine
# without Internet access. The start-up window must appear (a screenshot is kept as an
# artefact), the connection check must fail and open its notice, and the notice must end the
# program by itself 15 seconds later with exit code 0.
#
# usage: startup_without_internet.sh <program executable> <artefact folder>
set -uo pipefail

program=$1
artefacts=$2
skip=77

for tool in Xvfb import identify convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: '$tool' is not installed (packages xvfb and imagemagick; see scripts/setup.sh)"
        exit $skip
    fi
done
if [ ! -x "$program" ]; then
    echo "FAILED: no program at $program (build the QuillfernGames target first)"
    exit 1
fi
mkdir -p "$artefacts"
rm -f "$artefacts"/startup.png "$artefacts"/result.txt "$artefacts"/no-notice.txt

# Everything that needs the display runs on the virtual display; the outcome is written to a file.
inner=$(cat <<'INNER'
set -u
program=$1; artefacts=$2
start=$(date +%s.%N)
"$program" &
pid=$!
colours() { import -window root png:- 2>/dev/null | identify -format '%k' png:- 2>/dev/null || echo 0; }
# Wait for the first window to appear: an empty virtual screen has one colour.
for _ in $(seq 1 100); do
    [ "$(colours)" -gt 1 ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
# Then for the notice over it: the screen left of the start-up window is black until the
# notice is drawn there.
notice_drawn() {
    [ "$(import -window root png:- 2>/dev/null |
         convert png:- -crop 130x69+185+225 +repage -format '%k' info: 2>/dev/null || echo 0)" -ge 3 ]
}
for _ in $(seq 1 200); do
    notice_drawn && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
notice_drawn || echo "waited 20 s for the no-connection notice to be drawn" >"$artefacts/no-notice.txt"
import -window root "$artefacts/startup.png"
# The notice ends the program after 15 s; give it far longer before calling it stuck.
for _ in $(seq 1 600); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    wait "$pid"
    echo "stuck" > "$artefacts/result.txt"
    exit 0
fi
wait "$pid"
code=$?
end=$(date +%s.%N)
echo "exit $code $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }')" > "$artefacts/result.txt"
INNER
)
"$(dirname "$(realpath "$0")")/with_virtual_display.sh" 1366x768 bash -c "$inner" inner "$program" "$artefacts"

result=$(cat "$artefacts/result.txt" 2>/dev/null || echo "none")
echo "outcome: $result"
echo "screenshot: $artefacts/startup.png"
failed=0

case $result in
stuck)
    echo "FAILED: the program was still running after 60 s (does this machine reach the Internet?)"
    failed=1 ;;
exit\ *)
    read -r _ code seconds <<<"$result"
    if [ "$code" != 0 ]; then
        echo "FAILED: exit code $code, expected 0"
        failed=1
    fi
    if ! awk -v s="$seconds" 'BEGIN { exit !(s >= 14.5 && s < 30) }'; then
        echo "FAILED: ended after $seconds s; the notice should end it after 15 s"
        failed=1
    fi ;;
*)
    echo "FAILED: no outcome recorded"
    failed=1 ;;
esac

if [ -e "$artefacts/no-notice.txt" ]; then
    echo "FAILED: $(cat "$artefacts/no-notice.txt")"
    failed=1
fi
if [ ! -s "$artefacts/startup.png" ]; then
    echo "FAILED: no screenshot"
    exit 1
fi
# On the 1366 x 768 screen the start-up window is centred (724 x 343 at 321, 212) and the
# notice lies over its left part (313 x 69 at 181, 225). The virtual screen is black.
screen_colours=$(convert "$artefacts/startup.png" -format '%k' info:)
window_brightness=$(convert "$artefacts/startup.png" -crop 500x343+545+212 +repage \
    -colorspace Gray -format '%[fx:mean]' info:)
notice_colours=$(convert "$artefacts/startup.png" -crop 313x69+181+225 +repage -format '%k' info:)
echo "colours on the screen: $screen_colours; in the notice: $notice_colours"
echo "mean brightness of the start-up window's uncovered part: $window_brightness"
if [ "$screen_colours" -lt 3 ]; then
    echo "FAILED: the screenshot is blank"
    failed=1
fi
if ! awk -v b="$window_brightness" 'BEGIN { exit !(b > 0.05) }'; then
    echo "FAILED: the start-up window is not on the screen"
    failed=1
fi
if [ "$notice_colours" -lt 3 ]; then
    echo "FAILED: the notice shows no text"
    failed=1
fi
exit $failed
