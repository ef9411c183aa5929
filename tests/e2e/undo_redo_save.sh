# Undo and redo across saves: typed text is saved, taken back by Ctrl+Z and saved again,
# brought back by Ctrl+Shift+Z and saved a third time. LF line ends stay LF.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

printf '%s\n' '#include "colors.inc"' 'sphere { <0, 1, 0>, 1 }' 'box { -1, 1 }' >u.zrv
cp u.zrv original.zrv
printf '%s\n' '#include "colors.inc"' 'sphere { <0, 1, 0>, 1 }' 'union { box { -1, 1 }' >typed.zrv

start_program u.zrv 3
wait_main_window "u.zrv — ZRVEdit"

type_text "union { "
save
wait_file u.zrv typed.zrv "the typed text was not saved"

keys ctrl+z
save
wait_file u.zrv original.zrv "after Ctrl+Z the saved file still holds the typed text"

keys ctrl+shift+z
save
wait_file u.zrv typed.zrv "after Ctrl+Shift+Z the saved file does not hold the typed text again"

# The last save leaves nothing unsaved: closing asks nothing.
keys alt+F4
wait_exit
((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS"
log "pass"
