# The Replace dialog (Ctrl+R): Find next selects the first hit and Replace replaces it; Replace
# all with whole words reports its count and is one step that Ctrl+Z takes back. Each state
# is saved and checked on disk.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

printf '%s\n' '#declare Rad = 1;' 'sphere { 0, Rad }' 'cylinder { 0, y, Rad }' >r.zrv
cp r.zrv original.zrv
printf '%s\n' '#declare Radius = 1;' 'sphere { 0, Rad }' 'cylinder { 0, y, Rad }' >one.zrv
printf '%s\n' '#declare Radius = 1;' 'sphere { 0, Radius }' 'cylinder { 0, y, Radius }' >all.zrv

start_program r.zrv
wait_main_window "r.zrv — ZRVEdit"

# replace_dialog: Ctrl+R in the main window, and the dialog focused.
replace_dialog() {
  keys ctrl+r
  DIALOG=$(wait_window "Replace") || exit 1
  focus "$DIALOG"
}
# close_dialog: Escape, and back in the main window.
close_dialog() {
  keys Escape
  wait_window_gone "Replace"
  focus "$WIN"
}

replace_dialog
type_text "Rad"
keys alt+w
type_text "Radius"
# Enter is Find next and selects the first hit; Replace replaces it (a button's access key
# acts a moment later, when the button comes up again: the title's mark of a change tells).
keys Return alt+r
wait_window "r.zrv* — ZRVEdit" >/dev/null
close_dialog
keys ctrl+s
wait_file r.zrv one.zrv "Replace did not replace the first hit alone"

# The dialog keeps its replacement; the text to find is offered from the selected hit.
replace_dialog
keys alt+o alt+a
info=$(wait_window "Information") || exit 1
focus "$info"
keys Return
wait_window_gone "Information"
focus "$DIALOG"
close_dialog
keys ctrl+s
wait_file r.zrv all.zrv "Replace all with whole words did not replace the two other hits"

keys ctrl+z ctrl+s
wait_file r.zrv one.zrv "one Ctrl+Z did not take the whole Replace all back"
keys ctrl+z ctrl+s
wait_file r.zrv original.zrv "the second Ctrl+Z did not take the first replacement back"

keys alt+F4
wait_exit
((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS"
log "pass"
