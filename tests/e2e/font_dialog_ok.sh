# Options, Font... and OK without touching anything: the settings file keeps its bytes and
# the text keeps its face. With E2E_SCREENSHOT set, the open dialog is saved there as a PNG
# for people to look at.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

mkdir -p "$(dirname "$INI")"
crlf "$INI" '[ZRVEdit]' 'CreateBackup=0' '[Other]' 'Kept=1'
crlf scene.zrv 'sphere { 0, 1 }'
crlf expected.zrv 'Xsphere { 0, 1 }'

start_program scene.zrv
wait_main_window "scene.zrv — ZRVEdit"
cp "$INI" "$E2E_ROOT/ini.before"

open_popup alt+o
keys f
dialog=$(wait_window "Font") || exit 1
focus "$dialog"
if [[ -n "${E2E_SCREENSHOT:-}" ]] && command -v import >/dev/null; then
  import -window root "$E2E_SCREENSHOT" || log "no screenshot taken"
fi
keys Return
wait_window_gone "Font"
focus "$WIN"

# A save after the dialog shows the OK has been handled before the settings are read.
type_text X
save
wait_file scene.zrv expected.zrv "the typed X was not saved"
expect_file_kept "$INI" "$E2E_ROOT/ini.before" "OK on the Font dialog as it opened changed the settings"
[[ -z "$(ini_value ZRVEdit FontStyle)" ]] || fail "a FontStyle was stored" "$INI"

keys alt+F4
wait_exit
((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS"
log "pass"
