# The Options menu's settings are kept across a restart: auto-indentation (on at first),
# and word wrap are switched from the menu, the settings file holds them, and
# the next start types with them.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

crlf o.zrv 'union {'

# First start: auto-indentation is on, so Enter on an indented line indents the next one.
start_program o.zrv
wait_main_window "o.zrv — ZRVEdit"
keys ctrl+End
type_text "  a"
keys Return
type_text "b"
save
crlf indented.zrv 'union {' '  a' '  b'
wait_file o.zrv indented.zrv "auto-indentation is not on at the first start"

# Options: Auto-indentation off, Wordwrap on.
menu o a
menu o w
keys alt+F4
wait_exit
for pair in AutoIndent=0 WordWrap=1; do
  [[ "$(ini_value ZRVEdit "${pair%%=*}")" == "${pair#*=}" ]] ||
    fail "the settings file does not hold $pair" "$INI"
done

# Second start: no auto-indentation any more.
start_program o.zrv
wait_main_window "o.zrv — ZRVEdit"
keys ctrl+End
type_text "  c"
keys Return
type_text "d"
save
crlf flat.zrv 'union {' '  a' '  b' '  c' 'd'
wait_file o.zrv flat.zrv "auto-indentation came back on after the restart"
keys alt+F4
wait_exit
((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS"
[[ "$(ini_value ZRVEdit AutoIndent)" == 0 ]] || fail "AutoIndent changed by the second run" "$INI"
log "pass"
