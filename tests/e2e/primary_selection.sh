# The X11 primary selection: text selected in the editor (here with Shift+End) is what a
# middle click pastes, and a middle click pastes it where the pointer is, not at the caret.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

crlf scene.zrv 'sphere { 0, 1 }' 'box' ''

start_program scene.zrv
wait_main_window "scene.zrv — ZRVEdit"

keys shift+End
# Below the text, near the left edge: the last line, its first column.
read -r _ _ width height <<<"$(window_geometry "$WIN")"
xdotool mousemove --window "$WIN" 12 $((height * 2 / 3)) click 2
save

crlf expected.zrv 'sphere { 0, 1 }' 'box' '' 'sphere { 0, 1 }'
wait_file scene.zrv expected.zrv "a middle click below the text did not paste the selected text there"

keys alt+F4
wait_exit
((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS"
log "pass"
