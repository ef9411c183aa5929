# Insert > Objects > Basic shapes > Sphere puts the sphere template from zrv3tmpl.txt in
# at the caret, line for line; File, Save writes it with the file's CR LF line ends; one
# Ctrl+Z takes the whole template back.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

TEMPLATES="$(dirname "$E2E_PROGRAM")/zrv3tmpl.txt"
[[ -f "$TEMPLATES" ]] || fail "no template file beside the program: $TEMPLATES"
# The template's text: the lines after "@mt3 Sphere" up to the next line of the form "@...".
mapfile -t sphere < <(awk '
  /^@/ { inside = (tolower(substr($0, 1, 4)) == "@mt3" && substr($0, 6) == "Sphere"); next }
  inside { sub(/\r$/, ""); print }' "$TEMPLATES")
((${#sphere[@]} > 0)) || fail "no text for Sphere found in $TEMPLATES"

crlf t.zrv '// templates' '' '// end'
cp t.zrv original.zrv
crlf expected.zrv '// templates' "${sphere[@]}" '// end'

start_program t.zrv 2
wait_main_window "t.zrv — ZRVEdit"

open_popup alt+i     # the Insert menu, "Objects" chosen
open_popup Right     # Objects: "Basic shapes" chosen
open_popup Right     # Basic shapes: "Sphere" chosen
keys Return
wait_menus_closed
save
wait_file t.zrv expected.zrv "the saved file does not hold the sphere template at line 2"

keys ctrl+z
save
wait_file t.zrv original.zrv "one Ctrl+Z did not take the whole template back"

keys alt+F4
wait_exit
((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS"
log "pass"
