# The line number of the command line, typing in the default scheme, the WordStar scheme
# switched on through the Options menu (line start, bookmark, line down, line end, back to
# the bookmark), the backup switched on through the Options menu, and File, Save: the file
# keeps its CR LF line ends and the previous version goes to scene.BAK.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

crlf scene.zrv \
  '// keyboard test' \
  'camera { location <0, 2, -5> look_at <0, 1, 0> }' \
  'sphere { <0, 1, 0>, 1 }' \
  'plane { y, 0 }' \
  'light_source { <2, 4, -3> color rgb 1 }' \
  '// end'
cp scene.zrv original.zrv

start_program scene.zrv 3
wait_main_window "scene.zrv — ZRVEdit"

# Backups are off until switched on.
menu o b

# The caret starts at line 3, column 1.
type_text "S1 "
save
crlf typed.zrv \
  '// keyboard test' \
  'camera { location <0, 2, -5> look_at <0, 1, 0> }' \
  'S1 sphere { <0, 1, 0>, 1 }' \
  'plane { y, 0 }' \
  'light_source { <2, 4, -3> color rgb 1 }' \
  '// end'
wait_file scene.zrv typed.zrv "the text typed after 'zrvedit scene.zrv 3' is not at line 3, column 1"
expect_file_kept scene.BAK original.zrv "scene.BAK does not hold the file as it was before the save"

# WordStar keys: Ctrl+Q S to the line start, Ctrl+D twice right, Ctrl+K 1 sets bookmark 1,
# Ctrl+X twice down, Ctrl+Q D to the line end, Ctrl+Q 1 back to the bookmark.
menu o s
keys ctrl+q s ctrl+d ctrl+d ctrl+k 1 ctrl+x ctrl+x ctrl+q d
type_text " // lit"
keys ctrl+q 1
type_text "<M>"
save
crlf expected.zrv \
  '// keyboard test' \
  'camera { location <0, 2, -5> look_at <0, 1, 0> }' \
  'S1<M> sphere { <0, 1, 0>, 1 }' \
  'plane { y, 0 }' \
  'light_source { <2, 4, -3> color rgb 1 } // lit' \
  '// end'
wait_file scene.zrv expected.zrv "the WordStar moves did not put the text where expected"
expect_file_kept scene.BAK typed.zrv "the second save did not back up the first one's file"

# Saved, so closing asks nothing.
keys alt+F4
wait_exit
((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS"
log "pass"
