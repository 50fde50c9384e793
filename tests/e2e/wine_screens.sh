#!/usr/bin/env bash
# End to end, the Windows program under Wine in the private Internet: the connection check is
# answered, the start-up window says so and hands over to the main menu, and the menu opens
# the credits and catalog page 1. Screenshots are kept (wine-startup.png, wine-main-menu.png,
# wine-credits.png, wine-catalog-page-1.png); Exit on page 1 ends the program with exit code 0.
#
# usage: wine_screens.sh <QuillfernGames.exe> <artefact folder> <test tools folder> <source folder>
here=$(dirname "$(realpath "$0")")
source "$here/lib/private_internet.sh"
source "$here/lib/desktop.sh"
source "$here/lib/wine.sh"
e2e_wine_enter "$@"

# The share of the window's pixels that are red, and 1 when it is more than 0.5 %. Red text on
# black is lost in the text recogniser's grey, so the credits' lines are seen this way.
e2e_red_share() {
    local geometry
    geometry=$(e2e_geometry "$1") || return 1
    eval "local $geometry"
    import -window root png:- 2>/dev/null |
        convert png:- -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -fuzz 25% -fill black +opaque red \
            -fill white -opaque red -format '%[fx:mean] %[fx:mean > 0.005 ? 1 : 0]' info: 2>/dev/null
}
e2e_red_lines() {
    [ "$(e2e_red_share "$1" | awk '{ print $2 }')" = 1 ]
}

e2e_start_network
e2e_start_display
e2e_start_program

startup=$(e2e_wait_startup 90) || e2e_finish
# The start-up window's own line is written in the small bitmap font that Wine stands in for
# MS Sans Serif, which the text recogniser does not read: the probe's request and the absence
# of the notice tell that the answer came; the artwork's words that the window is drawn.
e2e_wait_for 20 "the probe's request to reach the server" test -s "$E2E_REQUESTS"
e2e_wait_for 20 "the start-up window to show its artwork's \"Android Games Catalog\"" \
    e2e_shows "$startup" "Android Games Catalog"
e2e_shot wine-startup
[ "$(head -n 1 "$E2E_REQUESTS")" = "/ ok" ] ||
    e2e_fail "the probe did not ask the server for / (requests: $(tr '\n' ' ' <"$E2E_REQUESTS"))"
[ -z "$(e2e_window "Connection Lost!")" ] || e2e_fail "the no-connection notice opened"

menu=$(e2e_wait_menu) || e2e_finish
e2e_wait_for 20 "the main menu to show its artwork's \"Choose your platform\"" \
    e2e_shows "$menu" "Choose your platform"
e2e_shot wine-main-menu

# The credits: their lines rise inside a panel (controls inside a picture box, scrolled with
# it); their words are read off the screen once they have risen into view.
e2e_click "$menu" $((360 + 1600)) 250 menu
if credits=$(e2e_wait_window "Credits" 20); then
    e2e_drawn "$credits" 20
    e2e_wait_for 40 "the credits' red lines to rise into view" e2e_red_lines "$credits"
    e2e_shot wine-credits
    # They keep rising: the window's picture changes.
    first=$(import -window "$credits" png:- 2>/dev/null | md5sum)
    e2e_wait_for 10 "the credits' lines to move" \
        bash -c '[ "$(import -window "$1" png:- 2>/dev/null | md5sum)" != "$2" ]' moved "$credits" "$first"
    e2e_close "$credits"
    e2e_wait_gone "$credits" 20 || e2e_fail "the credits did not close"
else
    e2e_fail "the credits did not open"
fi

page=$(e2e_open_catalog "$menu") || e2e_finish
e2e_wait_for 20 "catalog page 1 to show its artwork's \"How to download\"" \
    e2e_shows "$page" "How to download"
e2e_shot wine-catalog-page-1

e2e_exit_from_page "$page"
e2e_finish
