# A large file named on the command line: the window shows at once, before the file is
# read; Escape during the read stops it and leaves the untitled document (nothing listed
# among the recent files); started again, the read completes, the caret stands on the line
# the command line asked for, and the file is a recent file.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

WORK=$(pwd -P)
LINE=4000000
# About 200 MB in 9 million lines, made in a moment and removed with the test's folder.
yes '  <1.25, -0.5, 3.75>,' | head -n 9000000 >big.inc
SIZE=$(stat -c %s big.inc)

now_ms() { date +%s%3N; }

# start_and_time_window: starts zrvedit on the file and line; fails unless its window shows
# while the file is still being read (the title still names no file), and soon. A second is
# what it takes on a quiet machine, most of it the start of Qt; under a parallel test run it
# can take longer, hence the margin.
start_and_time_window() {
  local started shown
  started=$(now_ms)
  start_program big.inc "$LINE"
  wait_main_window "Untitled — ZRVEdit"
  shown=$(now_ms)
  log "the window showed after $((shown - started)) ms"
  ((shown - started <= 2000)) || fail "the window took $((shown - started)) ms to show"
}

log "Escape stops the read"
start_and_time_window
# The read of 200 MB takes seconds; its progress shows after a quarter of a second.
sleep 0.5
keys Escape
# Input is dropped until the stopped read has wound down, so on a busy machine an Alt+F4
# sent at once can be lost: press it again, as a user would, until the window closes. A read
# that went on instead would name the file among the recent files (checked below).
for ((try = 0; try < 20; try++)); do
  keys alt+F4
  wait_for "zrvedit to end after Alt+F4" 1 eval '! program_running' && break
done
wait_exit 30
((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS"
[[ -z "$(ini_value ZRVEdit Recent1)" ]] || fail "the stopped read listed the file" "$INI"

log "started again, the read completes at the line asked for"
start_and_time_window
wait_main_window "big.inc — ZRVEdit" 60
type_text MARK
save
wait_for "big.inc to be saved" 60 eval '(( $(stat -c %s big.inc) == SIZE + 4 ))' ||
  fail "big.inc was not saved with the typed text"
[[ "$(sed -n "${LINE}{p;q}" big.inc)" == "MARK  <1.25, -0.5, 3.75>," ]] ||
  fail "the text was not typed on line $LINE: $(grep -n -m1 MARK big.inc | cut -c1-60)"
keys alt+F4
wait_exit 30
((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS"
[[ "$(ini_value ZRVEdit Recent1)" == "$WORK/big.inc" ]] || fail "big.inc is not the first recent file" "$INI"
log "pass"
