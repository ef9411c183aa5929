# Recovery after a crash: typed text reaches the recovery file within about a second, the
# program is killed with SIGKILL, and the next start offers the document; Recover gives
# exactly the typed text as an unsaved change, and Save writes it. The same for a paste of
# 2,000 lines taken back with Ctrl+Z before the crash: the paste is not recovered. And for
# LF chosen from the File menu for a CR LF file, with no character changed: Save after
# Recover writes LF.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

RECOVERY="$XDG_STATE_HOME/zarvin/recovery"

# recovery_holds TEXT: a recovery file holds TEXT (its paragraphs are stored as they are).
recovery_holds() { grep -qaF -- "$1" "$RECOVERY"/*.zrvrec 2>/dev/null; }
recovery_empty() { ! compgen -G "$RECOVERY/*.zrvrec" >/dev/null; }

# crash_after TEXT: waits until the recovery file holds TEXT, then kills the program.
crash_after() {
  wait_for "the recovery file to hold \"$1\"" 5 recovery_holds "$1" ||
    fail "the change did not reach the recovery file" "$RECOVERY"/*.zrvrec
  kill -9 "$PID"
  wait "$PID" 2>/dev/null
  PID=""
}

# recover_and_save NAME EXPECTED: starts the program, recovers from the offer with Enter
# (Recover is the default button), saves and compares NAME with EXPECTED.
recover_and_save() {
  start_program
  local dialog
  dialog=$(wait_window "Recover unsaved changes") || exit 1
  focus "$dialog"
  keys Return
  wait_window_gone "Recover unsaved changes"
  wait_main_window "$1* — ZRVEdit"
  save
  wait_file "$1" "$2" "the recovered text was not saved as typed"
  wait_for "the recovery file to be removed after the save" 5 recovery_empty ||
    fail "a recovery file is left after the save"
  keys alt+F4
  wait_exit
  ((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS"
}

# --- Typing --------------------------------------------------------------------------------
printf '%s\n' 'camera { }' 'sphere { 0, 1 }' >ball.zrv
cp ball.zrv original.zrv
printf '%s\n' 'camera { }' 'union { sphere { 0, 1 }' >typed.zrv

start_program ball.zrv 2
wait_main_window "ball.zrv — ZRVEdit"
type_text "union { "
crash_after "union { sphere { 0, 1 }"
file_is ball.zrv original.zrv || fail "the crash changed the file" ball.zrv
recover_and_save ball.zrv typed.zrv

# --- New line ends alone ------------------------------------------------------------------
printf 'camera { }\r\nsphere { 0, 1 }\r\n' >crlf.zrv
cp crlf.zrv crlf_original.zrv
printf '%s\n' 'camera { }' 'sphere { 0, 1 }' >lf.zrv

start_program crlf.zrv
wait_main_window "crlf.zrv — ZRVEdit"
# File, Line ends, LF (Linux).
open_popup alt+f
open_popup l
keys l
wait_menus_closed
wait_main_window "crlf.zrv* — ZRVEdit"
# Nothing was typed: the text reaches the recovery file only with the line-end change.
crash_after "sphere { 0, 1 }"
file_is crlf.zrv crlf_original.zrv || fail "the crash changed the file" crlf.zrv
recover_and_save crlf.zrv lf.zrv

# --- A paste of 2,000 lines, taken back --------------------------------------------------
# Ctrl+Z takes the whole paste back; the recovered text must be exactly what the same keys
# leave in a session that saves instead of crashing.
for ((i = 1; i <= 2000; i++)); do printf 'triangle { <%d, 0, 0> }\n' "$i"; done >mesh.inc
cp mesh.inc saved.inc
cp mesh.inc original.inc
printf '%s\n' 'union { zq' >>pasted_and_undone.inc
cat original.inc pasted_and_undone.inc >without_paste.inc

# paste_and_undo NAME: types, pastes the whole text at its end, takes the paste back with
# Ctrl+Z and types again.
paste_and_undo() {
  start_program "$1"
  wait_main_window "$1 — ZRVEdit"
  menu e s
  keys ctrl+c ctrl+End
  type_text "union { "
  keys ctrl+v
  wait_main_window "$1* — ZRVEdit"
  keys ctrl+z
  # Typed after the undo, so that finding it in the recovery file proves the undo is there.
  type_text "zq"
}

paste_and_undo saved.inc
save
wait_for "the reference session to save" 5 eval '! file_is saved.inc original.inc' ||
  fail "the reference session did not save" saved.inc
keys alt+F4
wait_exit
grep -qx 'zq\|union { zq' saved.inc || fail "the reference session did not type" saved.inc
file_is saved.inc without_paste.inc || fail "Ctrl+Z did not take the paste back" saved.inc

paste_and_undo mesh.inc
crash_after "zq"
file_is mesh.inc original.inc || fail "the crash changed the file" mesh.inc
recover_and_save mesh.inc saved.inc
log "pass"
