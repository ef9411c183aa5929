# A scene rewritten by another program while the window is inactive: activating the window
# offers to reload it, Enter (Reload, the default) shows the new text, and a save writes the
# new text with what was typed after the reload.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

crlf r.zrv 'sphere { 0, 1 }'
crlf other.zrv 'box { -1, 1 }'

start_program r.zrv
wait_main_window "r.zrv — ZRVEdit"
main=$WIN

# Another program takes the focus: a second zrvedit on another scene.
"$E2E_PROGRAM" other.zrv >>"$E2E_ROOT/program.log" 2>&1 &
OTHER=$!
trap 'kill "$OTHER" 2>/dev/null; e2e_cleanup' EXIT
other=$(wait_window "other.zrv — ZRVEdit") || exit 1
focus "$other"

# The renderer's scene writer replaces the file by a rename.
crlf r.new 'torus { 1, 0.25 }'
mv r.new r.zrv

focus "$main"
box=$(wait_window "ZRVEdit") || fail "no question about the changed file on activation"
focus "$box"
keys Return
wait_window_gone "ZRVEdit"
focus "$main"
type_text "X "
save
crlf expected.zrv 'X torus { 1, 0.25 }'
wait_file r.zrv expected.zrv "the save does not hold the reloaded text"

# The same change is not asked about again, nor the window's own save.
focus "$other"
focus "$main"
keys alt+F4
wait_exit
((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS"
log "pass"
