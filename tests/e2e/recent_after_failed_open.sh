# A recent file that cannot be opened (a pipe where the scene was, or a deleted file) is
# told, and then every other recent entry still opens its own file. Before, an entry chosen
# after a failed one could open another file of the list.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

WORK=$(pwd -P)
crlf a.zrv 'the a'
crlf b.zrv 'the b'
crlf c.zrv 'the c'
crlf expected_a.zrv 'Xthe a'
mkdir -p "$(dirname "$INI")"
printf '[ZRVEdit]\nRecent1=%s\nRecent2=%s\nRecent3=%s\n' "$WORK/a.zrv" "$WORK/b.zrv" "$WORK/c.zrv" >"$INI"

# choose_recent DIGIT: File, then the recent entry with that access key.
choose_recent() {
  open_popup alt+f
  keys "$1"
}

# dismiss CAPTION: waits for a message box captioned CAPTION and presses its button.
dismiss() {
  local box
  box=$(wait_window "$1") || exit 1
  focus "$box"
  keys Return
  wait_window_gone "$1"
  focus "$WIN"
}

log "a pipe in the place of the second entry's scene"
rm b.zrv
mkfifo b.zrv
start_program
wait_main_window "Untitled — ZRVEdit"
choose_recent 2
dismiss "Error"
find_window "Untitled — ZRVEdit" >/dev/null || fail "the failed open changed the document"
choose_recent 1
wait_main_window "a.zrv — ZRVEdit"
type_text X
save
wait_file a.zrv expected_a.zrv "the first entry did not open a.zrv after the second failed"
keys alt+F4
wait_exit
((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS"
[[ "$(ini_value ZRVEdit Recent1)" == "$WORK/a.zrv" ]] || fail "a.zrv is not the first recent file" "$INI"

log "the third entry's scene deleted"
rm c.zrv
start_program
wait_main_window "Untitled — ZRVEdit"
# The entries now: a.zrv, b.zrv (still there, though unreadable), c.zrv.
choose_recent 3
dismiss "Information"
choose_recent 1
wait_main_window "a.zrv — ZRVEdit"
keys alt+F4
wait_exit
((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS"
[[ "$(ini_value ZRVEdit Recent1)" == "$WORK/a.zrv" && "$(ini_value ZRVEdit Recent2)" == "$WORK/b.zrv" &&
  -z "$(ini_value ZRVEdit Recent3)" ]] ||
  fail "the recent files are not a.zrv and b.zrv alone (the deleted one forgotten, no Untitled)" "$INI"
log "pass"
