#!/usr/bin/env bash
# End to end, the Windows program under Wine in the private Internet: the updater, opened from
# the main menu, downloads the update archive over HTTPS to Update\File Update.rar (replacing
# an earlier one) after its completion box is answered; the menu's close cross then ends the
# program with exit code 0.
#
# usage: wine_updater.sh <QuillfernGames.exe> <artefact folder> <test tools folder> <source folder>
here=$(dirname "$(realpath "$0")")
source "$here/lib/private_internet.sh"
source "$here/lib/desktop.sh"
source "$here/lib/wine.sh"
e2e_wine_enter "$@"
e2e_start_network
e2e_body update.rar 250001
e2e_serve "File_Update.rar?dl=1 ok update.rar"
e2e_program_folder
echo "an earlier update" >"$E2E_UPDATE/File Update.rar"
e2e_start_display
e2e_start_program
menu=$(e2e_wait_menu) || e2e_finish

e2e_click "$menu" $((4080 + 1600)) 250 menu
if ! updater=$(e2e_wait_window "Auto Update." 10); then
    e2e_fail "the Update hot spot opened no updater"
    e2e_finish
fi
e2e_drawn "$updater" 20
# Its client area is 4575 x 2055 twips (update_program.cpp); Wine draws its title bar.
e2e_wine_client_click "$updater" 4575 2055 $((240 + 900)) $((360 + 180))
# The program's name in the folder is not read whole off Wine's small letters ("Quillff..."),
# so the box is read for the words around it.
e2e_answer_box 60 "Update Completed Please Open File" "Games\\Update"
e2e_wait_for 10 "Update/File Update.rar to be the server's archive" \
    e2e_same_file "$E2E_UPDATE/File Update.rar" "$E2E_WORK/update.rar"
grep -q '^/s/.*/File_Update.rar?dl=1 ok$' "$E2E_REQUESTS" || e2e_fail "the update link was not requested"
e2e_shot wine-updater-done
[ "$(ls "$E2E_UPDATE")" = "File Update.rar" ] || e2e_fail "Update holds more than the archive: $(ls "$E2E_UPDATE")"

e2e_click "$menu" $((19440 + 400)) $((120 + 400)) menu
e2e_wait_program_end 10
code=$E2E_EXIT_CODE
[ "$code" = 0 ] || e2e_fail "after the close cross the program's exit code is '$code', expected 0"
e2e_finish
