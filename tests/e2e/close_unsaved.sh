# Closing with unsaved changes asks "Save changes to c.zrv before closing?" in a box
# captioned "ZRVEdit": Save (Alt+S, or Enter, the default) saves and ends, Don't Save
# (Alt+D) ends without saving, Cancel (Escape) keeps the window and the text.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

crlf c.zrv 'sphere { 0, 1 }' 'box { -1, 1 }'
cp c.zrv original.zrv
crlf changed.zrv 'sphere { 0, 1 }' 'X box { -1, 1 }'

# change_and_close: starts on c.zrv, types at line 2, asks the window to close and waits
# for the question; the question's box has the focus then.
change_and_close() {
  start_program c.zrv 2
  wait_main_window "c.zrv — ZRVEdit"
  type_text "X "
  keys alt+F4
  local box
  box=$(wait_window "ZRVEdit") || exit 1
  focus "$box"
}

log "answer Save, the default"
change_and_close
keys Return
wait_exit
((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS after Save"
expect_file_kept c.zrv changed.zrv "Save did not save the text before ending"

log "answer Don't Save"
cp original.zrv c.zrv
change_and_close
keys alt+d
wait_exit
((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS after Don't Save"
expect_file_kept c.zrv original.zrv "Don't Save changed the file"

log "answer Cancel"
change_and_close
keys Escape
wait_window_gone "ZRVEdit"
program_running || fail "zrvedit ended after Cancel"
find_window "c.zrv* — ZRVEdit" >/dev/null || fail "the main window is gone after Cancel"
expect_file_kept c.zrv original.zrv "Cancel changed the file"
# The text is still the changed one: undoing the typing leaves nothing to save, and the
# window then closes without a question.
focus "$WIN"
keys ctrl+z alt+F4
wait_exit
((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS"
expect_file_kept c.zrv original.zrv "closing after Cancel and undo changed the file"
log "pass"
