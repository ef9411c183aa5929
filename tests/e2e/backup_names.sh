# With backups on, ball.zrv and ball.inc in one folder keep a backup each, under the whole
# name; a file alone under its base name keeps the short one. Checked by the names and
# bytes on disk.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

mkdir -p "$(dirname "$INI")"
crlf "$INI" '[ZRVEdit]' 'CreateBackup=1'
crlf ball.inc '#declare R = 1;'
crlf ball.zrv '#include "ball.inc"'
crlf box.zrv 'box { -1, 1 }'
for f in ball.inc ball.zrv box.zrv; do cp "$f" "$E2E_ROOT/$f.old"; done

# edit FILE: opens FILE, types X at its start, saves and closes.
edit() {
  printf 'X' >"$E2E_ROOT/$1.new"
  cat "$E2E_ROOT/$1.old" >>"$E2E_ROOT/$1.new"
  start_program "$1"
  wait_main_window "$1 — ZRVEdit"
  type_text X
  save
  wait_file "$1" "$E2E_ROOT/$1.new" "the X typed into $1 was not saved"
  keys alt+F4
  wait_exit
  ((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS"
}

edit ball.inc
edit ball.zrv
edit box.zrv
expect_file_kept ball.inc.BAK "$E2E_ROOT/ball.inc.old" "ball.inc.BAK does not hold the old ball.inc"
expect_file_kept ball.zrv.BAK "$E2E_ROOT/ball.zrv.old" "ball.zrv.BAK does not hold the old ball.zrv"
expect_file_kept box.BAK "$E2E_ROOT/box.zrv.old" "box.BAK does not hold the old box.zrv"
[[ ! -e ball.BAK ]] || fail "ball.BAK was made, which both files would share" ball.BAK
log "pass"
