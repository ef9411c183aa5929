# F4 and F3 work right after start-up, before the Search menu was ever opened: F4 asks for
# a line and the caret goes there; F3 after a Find finds the next hit, and typing replaces
# it. Checked through the saved files.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

log "F4 right after start-up"
crlf lines.zrv 'one' 'two' 'three' 'four'
crlf expected_lines.zrv 'one' 'two' 'Xthree' 'four'
start_program lines.zrv
wait_main_window "lines.zrv — ZRVEdit"
keys F4
box=$(wait_window "Go to Line Number") || exit 1
focus "$box"
keys ctrl+a
type_text 3
keys Return
wait_window_gone "Go to Line Number"
focus "$WIN"
type_text X
save
wait_file lines.zrv expected_lines.zrv "F4, 3 and X did not put X at the start of line 3"
keys alt+F4
wait_exit
((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS"

log "F3 after the first Find"
crlf words.zrv 'alpha beta' 'beta gamma beta'
crlf expected_words.zrv 'alpha beta' 'Z gamma beta'
start_program words.zrv
wait_main_window "words.zrv — ZRVEdit"
find_text beta
keys F3
type_text Z
save
wait_file words.zrv expected_words.zrv "F3 did not select the second beta for Z to replace"
keys alt+F4
wait_exit
((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS"
log "pass"
