# A UTF-8 scene keeps its bytes: "é°€" are shown as characters, a typed "ü" is saved as
# its two UTF-8 bytes and nothing else changes. Then the line ends are changed by clicking
# the status line's line-end panel, and the next save writes the new form.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

printf '// caf\xc3\xa9 \xc2\xb0 \xe2\x82\xac\nsphere { <0, 1, 0>, 1 }\n' >u.zrv
printf '// caf\xc3\xa9 \xc2\xb0 \xe2\x82\xac\xc3\xbc\nsphere { <0, 1, 0>, 1 }\n' >typed.zrv
printf '// caf\xc3\xa9 \xc2\xb0 \xe2\x82\xac\xc3\xbc\r\nsphere { <0, 1, 0>, 1 }\r\n' >crlf.zrv

# A German keyboard has ü on a key of its own: typed as a German user types it, not through
# a key that xdotool maps to ü for the moment (which a busy program may see too late).
setxkbmap de || fail "setxkbmap could not set the German layout"
start_program u.zrv
wait_main_window "u.zrv — ZRVEdit"

keys End
type_text "ü"
save
wait_file u.zrv typed.zrv "the typed ü was not saved as UTF-8 with nothing else changed"

# The line-end panel is the second panel from the right end of the status line.
read -r _ _ width height <<<"$(window_geometry "$WIN")"
before=$(visible_count)
xdotool mousemove --window "$WIN" $((width - 2 - 110 - 2 - 28)) $((height - 11)) click 1
wait_for "the line-end menu to open" "$E2E_TIMEOUT" eval '(( $(visible_count) > before ))' ||
  fail "clicking the line-end panel opened no menu"
keys w
wait_menus_closed
save
wait_file u.zrv crlf.zrv "after choosing CR LF in the status line the save did not write CR LF"

keys alt+F4
wait_exit
((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS"
log "pass"
