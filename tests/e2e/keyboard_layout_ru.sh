# A Russian layout alone (setxkbmap ru), which has no Latin letters: a letter command is the
# key in the letter's place on a US keyboard. Ctrl+Я (the Z key) undoes and Ctrl+Shift+Я
# redoes, through the Edit menu's entries; the digit row sets and finds bookmarks; with
# WordStar on, Ctrl+Ы (the S key) moves left, Ctrl+Й Ы (Ctrl+Q S) goes to the line start,
# and Ctrl+Й Д (Ctrl+Q L) types nothing. The menus are worked with a US layout, as a user
# switches to one for the menus' access keys.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

use_layout ru
crlf scene.zrv 'a1' 'b2' 'c3' 'd4'

start_program scene.zrv
wait_main_window "scene.zrv — ZRVEdit"

# Line 1: a typed 2 undone, then 5.
keys End 2 ctrl+Cyrillic_ya 5
# Line 2: a typed 6 undone and redone.
keys Down End 6 ctrl+Cyrillic_ya ctrl+shift+Cyrillic_ya
# Line 3: bookmark 2 at its start, found again from the end of the text.
keys Down Home ctrl+shift+2 ctrl+End ctrl+2 9

use_layout us
menu o s
use_layout ru
# Line 4.
keys Down End ctrl+Cyrillic_yeru 0
keys ctrl+Cyrillic_shorti Cyrillic_yeru 8
keys ctrl+Cyrillic_shorti Cyrillic_de

use_layout us
save
printf 'a15\r\nb26\r\n9c3\r\n8d04\r\n' >expected.zrv
wait_file scene.zrv expected.zrv "the keys of the Russian layout did not edit the scene as expected"

keys alt+F4
wait_exit
((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS"
log "pass"
