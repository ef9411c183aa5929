# A copy of the program in a folder without zrv3tmpl.txt starts all the same: a box named
# after the template file says it was not found, and after it the file named on the
# command line is open and the stored recent files are kept (Recent1-9 were blanked when
# start-up stopped at the missing file).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

WORK=$(pwd -P)
# The build puts the template file beside the program; the copy has none beside it. The
# project's libraries are linked in, so the copy needs nothing else from the build folder.
mkdir -p "$E2E_ROOT/bin"
cp "$E2E_PROGRAM" "$E2E_ROOT/bin/zrvedit"
E2E_PROGRAM="$E2E_ROOT/bin/zrvedit"
[[ ! -e "$E2E_ROOT/bin/zrv3tmpl.txt" ]] || fail "the copy's folder holds a template file"
missing=$(ldd "$E2E_PROGRAM" | grep 'not found')
[[ -z "$missing" ]] || fail "the copy of the program does not find its libraries: $missing"

crlf scene.zrv 'sphere { 0, 1 }'
crlf box.zrv 'box { -1, 1 }'
crlf cone.zrv 'cone { 0, 1, 2, 0 }'
mkdir -p "$(dirname "$INI")"
printf '[ZRVEdit]\nRecent1=%s\nRecent2=%s\n' "$WORK/box.zrv" "$WORK/cone.zrv" >"$INI"

start_program scene.zrv
box=$(wait_window "Insert menu: zrv3tmpl.txt") || exit 1
focus "$box"
keys Return
wait_window_gone "Insert menu: zrv3tmpl.txt"
wait_main_window "scene.zrv — ZRVEdit"
keys alt+F4
wait_exit
((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS"
for pair in "Recent1=$WORK/scene.zrv" "Recent2=$WORK/box.zrv" "Recent3=$WORK/cone.zrv"; do
  [[ "$(ini_value ZRVEdit "${pair%%=*}")" == "${pair#*=}" ]] ||
    fail "ZVENGINE.INI does not hold $pair" "$INI"
done
log "pass"
