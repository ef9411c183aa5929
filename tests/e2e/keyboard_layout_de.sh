# A German layout (setxkbmap de), the keys pressed where a German keyboard has them:
# - with WordStar on, every key meets a waiting sequence: Ctrl+Q S and then "ü x" types
#   both, Ctrl+Q ö fails and types the ö (Ctrl+Q ü is Ctrl+Q [, the key in the place of
#   the US '['), Ctrl+P takes the ü literally and Ctrl+S after it
#   moves left again, and Ctrl+Q L (no command of this editor) types no "l";
# - the digit row sets bookmarks with Ctrl+Shift+2, 3, 6, 7 and 0 ('"', '§', '&', '/', '=')
#   and Ctrl+digit goes back to them; AltGr+7 ('{') after Ctrl+K types the brace and sets
#   no bookmark.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

use_layout de
crlf scene.zrv 'a1' 'b2' 'c3' 'd4' 'e5' 'f6' 'g7'

start_program scene.zrv
wait_main_window "scene.zrv — ZRVEdit"
menu o s

# Line 1.
keys End ctrl+q s udiaeresis x
keys ctrl+q d ctrl+q odiaeresis
keys ctrl+p udiaeresis ctrl+s x
keys ctrl+q l

# Lines 2 to 6: a bookmark at the start of each.
keys Down Home ctrl+shift+2
keys Down ctrl+shift+3
keys Down ctrl+shift+6
keys Down ctrl+shift+7
keys Down ctrl+shift+0
# Line 7: AltGr+7 is no 7 to a waiting Ctrl+K.
keys Down End ctrl+k braceleft

keys ctrl+End ctrl+2
type_text "<2>"
keys ctrl+3
type_text "<3>"
keys ctrl+6
type_text "<6>"
keys ctrl+7
type_text "<7>"
keys ctrl+0
type_text "<0>"
save

printf '\xc3\xbcxa1\xc3\xb6x\xc3\xbc\r\n<2>b2\r\n<3>c3\r\n<6>d4\r\n<7>e5\r\n<0>f6\r\ng7{\r\n' >expected.zrv
wait_file scene.zrv expected.zrv "the keys of the German layout did not edit the scene as expected"

keys alt+F4
wait_exit
((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS"
log "pass"
