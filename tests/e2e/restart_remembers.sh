# The settings file keeps the window's bounds and the recent files between runs: a run
# that moves and sizes the window and opens files through the command line and the Open
# dialog; a run without arguments in the same place and size; runs with /N2 that open the
# second recent file.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

WORK=$(pwd -P)
crlf first.zrv 'sphere { 0, 1 }'
crlf second.zrv 'box { -1, 1 }'

start_program first.zrv
wait_main_window "first.zrv — ZRVEdit"
xdotool windowmove "$WIN" 210 160
xdotool windowsize "$WIN" 720 480
wait_for "the window to move and size" "$E2E_TIMEOUT" \
  eval '[[ "$(window_geometry "$WIN")" == "210 160 720 480" ]]' ||
  fail "the window is at $(window_geometry "$WIN"), not at 210 160 720 480"

# File, Open: the dialog has the focus in its file name field.
open_popup alt+f
keys o
dialog=$(wait_window "Open") || exit 1
focus "$dialog"
type_text "$WORK/second.zrv"
keys Return
wait_window_gone "Open"
wait_main_window "second.zrv — ZRVEdit"
if command -v xprop >/dev/null; then
  icon=$(xprop -id "$WIN" _NET_WM_ICON_NAME)
  [[ "$icon" == *'= "second.zrv — ZRVEdit"' ]] || fail "the window's icon name is not \"second.zrv — ZRVEdit\": $icon"
else
  log "xprop is not installed: the window's icon name is not checked"
fi

# File, Exit.
open_popup alt+f
keys x
wait_exit
((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS"

for pair in WindowLeft=210 WindowTop=160 WindowWidth=720 WindowHeight=480 \
  "Recent1=$WORK/second.zrv" "Recent2=$WORK/first.zrv"; do
  [[ "$(ini_value ZRVEdit "${pair%%=*}")" == "${pair#*=}" ]] ||
    fail "ZVENGINE.INI does not hold $pair" "$INI"
done

start_program
wait_main_window "Untitled — ZRVEdit"
wait_for "the window at its stored place" "$E2E_TIMEOUT" \
  eval '[[ "$(window_geometry "$WIN")" == "210 160 720 480" ]]' ||
  fail "the window starts at $(window_geometry "$WIN"), not at 210 160 720 480" "$INI"
keys alt+F4
wait_exit

# /N2 opens the second recent file, which then moves to the top of the list.
start_program /N2
wait_main_window "first.zrv — ZRVEdit"
keys alt+F4
wait_exit
[[ "$(ini_value ZRVEdit Recent1)" == "$WORK/first.zrv" ]] ||
  fail "the file opened by /N2 is not the first recent file now" "$INI"

start_program /N2
wait_main_window "second.zrv — ZRVEdit"
keys alt+F4
wait_exit
((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS"
log "pass"
