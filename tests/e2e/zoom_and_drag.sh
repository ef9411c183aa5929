# Zoom and dragging text, as the user does them. Ctrl with the wheel and Ctrl++ make the
# text larger on the screen, so that a click at the same spot lands on an earlier column;
# the settings keep the font, and the next start shows the text unzoomed. A word dragged
# with the mouse to the end of its line moves there, and is saved so.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

mkdir -p "$XDG_CONFIG_HOME/zarvin"
printf '[ZRVEdit]\nFontName=DejaVu Sans Mono\nFontSize=10\nFontStyle=Regular\n' >"$INI"
printf '0123456789%.0s' {1..8} >zoom.zrv
# Just below the menu bar: in the first row of text at every size used here.
ROW=28

# first_line FILE: the first line of FILE without its line end.
first_line() { head -n 1 "$1" | tr -d '\r\n'; }
# index_of CHAR TEXT: where CHAR is in TEXT, counted from 0.
index_of() {
  local before=${2%%"$1"*}
  echo "${#before}"
}
# click_and_type TEXT: a click at the same spot of the window, then TEXT typed there. A
# click lower down comes first, so that two of these in quick succession never make a
# double click (which would select the whole line of digits).
click_and_type() {
  xdotool mousemove --window "$WIN" 300 $((ROW + 300)) click 1 \
    mousemove --window "$WIN" 300 "$ROW" click 1
  type_text "$1"
}
# saved_has TEXT...: whether zoom.zrv's first line holds every TEXT.
saved_has() {
  local line t
  line=$(first_line zoom.zrv)
  for t in "$@"; do [[ "$line" == *"$t"* ]] || return 1; done
}

start_program zoom.zrv
wait_main_window "zoom.zrv — ZRVEdit"
click_and_type A
# Five notches of the wheel away from the user with Ctrl held: five points larger.
xdotool mousemove --window "$WIN" 300 "$ROW" keydown ctrl click 4 click 4 click 4 click 4 click 4 keyup ctrl
click_and_type B
keys ctrl+plus ctrl+plus ctrl+plus ctrl+plus ctrl+plus
click_and_type C
save
wait_for "the markers in zoom.zrv" "$E2E_TIMEOUT" saved_has A B C || fail "the typed markers were not saved" zoom.zrv
keys alt+F4
wait_exit

line=$(first_line zoom.zrv)
log "after zooming: $line"
a=$(index_of A "$line") b=$(index_of B "$line") c=$(index_of C "$line")
((b < a)) || fail "Ctrl with the wheel did not enlarge the text (A at $a, B at $b)" zoom.zrv
((c < b)) || fail "Ctrl++ did not enlarge the text (B at $b, C at $c)" zoom.zrv
[[ "$(ini_value ZRVEdit FontSize)" == 10 ]] || fail "zoom changed the stored font size" "$INI"

start_program zoom.zrv
wait_main_window "zoom.zrv — ZRVEdit"
click_and_type D
save
wait_for "the marker D in zoom.zrv" "$E2E_TIMEOUT" saved_has D || fail "D was not saved" zoom.zrv
line=$(first_line zoom.zrv)
log "after a restart: $line"
d=$(index_of D "$line") b=$(index_of B "$line")
((d > b + 1)) || fail "the next start kept the zoom (B at $b, D at $d)" zoom.zrv

# Dragging: a double click selects the second word and the blank after it, and a drag
# from it to the right of the line's end moves it there.
keys ctrl+plus ctrl+plus ctrl+plus ctrl+plus ctrl+plus ctrl+plus ctrl+plus ctrl+plus ctrl+plus ctrl+plus
keys ctrl+a
type_text "aaaaaaaaaa bbbbbbbbbb cccccccccc"
xdotool mousemove --window "$WIN" 270 "$ROW" click --repeat 2 --delay 80 1
sleep 0.3
xdotool mousedown 1
for x in 280 300 400 500 600 700; do
  xdotool mousemove --window "$WIN" "$x" "$ROW"
  sleep 0.1
done
xdotool mouseup 1
save
wait_for "the moved word in zoom.zrv" "$E2E_TIMEOUT" \
  eval '[[ "$(first_line zoom.zrv)" == "aaaaaaaaaa ccccccccccbbbbbbbbbb " ]]' ||
  fail "the dragged word did not move to the end of the line" zoom.zrv
keys alt+F4
wait_exit
((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS"
log "pass"
