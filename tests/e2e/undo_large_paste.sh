# A paste of 2,000 lines is taken back by one Ctrl+Z and brought back by Ctrl+Shift+Z, and
# nothing is asked on the way: the main window's undo history holds it.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

for ((i = 0; i < 2000; i++)); do printf '  <%d, 0.25, -1>,\n' "$i"; done >mesh.inc
cp mesh.inc original.inc
cat original.inc original.inc >doubled.inc

start_program mesh.inc
wait_main_window "mesh.inc — ZRVEdit"

# All 2,000 lines copied and pasted again at the end.
keys ctrl+a ctrl+c ctrl+End ctrl+v
save
wait_file mesh.inc doubled.inc "the pasted lines were not saved"

keys ctrl+z
save
wait_file mesh.inc original.inc "after Ctrl+Z the saved file still holds the pasted lines"

keys ctrl+shift+z
save
wait_file mesh.inc doubled.inc "after Ctrl+Shift+Z the saved file does not hold the pasted lines"

keys alt+F4
wait_exit
((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS"
log "pass"
