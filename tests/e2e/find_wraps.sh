# Find next (F3) and Find previous (Shift+F3) go on from the other end of the text when the
# rest of it holds no hit, with no question in between: typing replaces the hit found
# there. Checked through the saved file.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

crlf words.zrv 'beta one' 'alpha' 'beta two'
crlf expected.zrv 'Z one' 'alpha' 'Y two'
start_program words.zrv
wait_main_window "words.zrv — ZRVEdit"

log "Find beta from the top, then F3 twice: past the last hit back to the first"
find_text beta
keys F3 F3
type_text Z

log "Shift+F3 from the start of the text: round to the last hit"
keys shift+F3
type_text Y
save
wait_file words.zrv expected.zrv "F3 and Shift+F3 did not wrap round the text to the hits"
keys alt+F4
wait_exit
((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS"
log "pass"
