# Ctrl+S saves in the default scheme, also pressed as Ctrl+Ы on a Russian layout (the S
# key's place). With WordStar on, Ctrl+S is WordStar's character left: the text typed after
# it lands one character to the left, and the backup written by the next save (File, Save)
# shows that Ctrl+S saved nothing in between.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

crlf scene.zrv 'abc'

start_program scene.zrv
wait_main_window "scene.zrv — ZRVEdit"
menu o b

type_text "X"
keys ctrl+s
crlf typed.zrv 'Xabc'
wait_file scene.zrv typed.zrv "Ctrl+S did not save the typed X"

type_text "R"
use_layout ru
keys ctrl+Cyrillic_yeru
use_layout us
crlf russian.zrv 'XRabc'
wait_file scene.zrv russian.zrv "Ctrl+S pressed on a Russian layout did not save"

menu o s
keys End
type_text "Y"
keys ctrl+s
type_text "Z"
save
crlf wordstar.zrv 'XRabcZY'
wait_file scene.zrv wordstar.zrv "with WordStar on, Ctrl+S did not move the caret left"
expect_file_kept scene.BAK russian.zrv "with WordStar on, Ctrl+S saved the file"

keys alt+F4
wait_exit
((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS"
log "pass"
