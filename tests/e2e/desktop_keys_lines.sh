# Tab over three selected lines indents them (fixed tabs of size 4: four spaces each),
# Shift+Tab takes the level away again, and Ctrl+/ comments the lines and then uncomments
# them; each result is saved with Ctrl+S and read from the file.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

mkdir -p "$XDG_CONFIG_HOME/zarvin"
printf '[ZRVEdit]\r\nTabSize=4\r\nTabType=Fixed\r\n' >"$INI"
crlf scene.zrv 'sphere {' '  <0, 1, 0>, 1' '}' 'plane { y, 0 }'

start_program scene.zrv
wait_main_window "scene.zrv — ZRVEdit"

# Lines 1 to 3 selected, from column 1 of line 1 to column 1 of line 4.
keys shift+Down shift+Down shift+Down Tab ctrl+s
crlf indented.zrv '    sphere {' '      <0, 1, 0>, 1' '    }' 'plane { y, 0 }'
wait_file scene.zrv indented.zrv "Tab did not indent the three selected lines"

keys shift+Tab ctrl+s
crlf unindented.zrv 'sphere {' '  <0, 1, 0>, 1' '}' 'plane { y, 0 }'
wait_file scene.zrv unindented.zrv "Shift+Tab did not unindent the three lines"

keys ctrl+slash ctrl+s
crlf commented.zrv '// sphere {' '//   <0, 1, 0>, 1' '// }' 'plane { y, 0 }'
wait_file scene.zrv commented.zrv "Ctrl+/ did not comment the three lines"

keys ctrl+slash ctrl+s
wait_file scene.zrv unindented.zrv "a second Ctrl+/ did not uncomment the three lines"

keys alt+F4
wait_exit
((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS"
log "pass"
