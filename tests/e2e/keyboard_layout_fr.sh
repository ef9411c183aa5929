# A French AZERTY layout (setxkbmap fr), the keys pressed where a French keyboard has them:
# - with WordStar on, é and § meet a waiting sequence: after Ctrl+Q S they are typed,
#   Ctrl+Q § fails and types the §, Ctrl+P takes the § literally and Ctrl+S after it moves
#   left again; a dead circumflex and e compose ê, which fails a waiting Ctrl+Q as well;
# - the digit row is its digits: Ctrl+Shift on the keys 1, 7 and 0 sets bookmarks, and
#   Ctrl+& (the 1 key), Ctrl+è (the 7 key) and Ctrl+à (the 0 key) go back to them.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

use_layout fr
crlf scene.zrv 'a1' 'b2' 'c3' 'd4'

start_program scene.zrv
wait_main_window "scene.zrv — ZRVEdit"
menu o s

# Line 1.
keys End ctrl+q s eacute x
keys ctrl+q d ctrl+q section
keys ctrl+p section ctrl+s x
keys ctrl+q d ctrl+q dead_circumflex e

# Lines 2 to 4: a bookmark at the start of each.
keys Down Home ctrl+shift+1
keys Down ctrl+shift+7
keys Down ctrl+shift+0

keys ctrl+End ctrl+ampersand
type_text "<1>"
keys ctrl+egrave
type_text "<7>"
keys ctrl+agrave
type_text "<0>"
save

printf '\xc3\xa9xa1\xc2\xa7x\xc2\xa7\xc3\xaa\r\n<1>b2\r\n<7>c3\r\n<0>d4\r\n' >expected.zrv
wait_file scene.zrv expected.zrv "the keys of the French layout did not edit the scene as expected"

keys alt+F4
wait_exit
((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS"
log "pass"
