# Shared helpers of the end-to-end tests.
#
# Each test is a bash script that CTest runs as
#     xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash <script> <path of zrvedit>
# so it has an X server of its own and no window manager. (-noreset matters: every xdotool
# call is a short-lived X client, and a server that resets when its last client leaves
# refuses the program's connection if it happens to start at that moment.) The script sources this file,
# which makes a private temporary folder (settings under $XDG_CONFIG_HOME, the scene files
# in the working folder) and removes it, and stops the program, when the script ends.
#
# The program is driven the way a user drives it: xdotool sends keystrokes to the focused
# window (real key events through XTEST, so Alt and Ctrl combinations reach Qt as typed),
# and the results are read back from what the program leaves on disk -- the saved scene,
# its backup, the settings file -- and from the window list (captions, geometry).
#
# Nothing waits a fixed time. Every wait polls a condition (a window appears or goes away,
# a file holds the expected bytes, the process has ended) every 50 ms up to a deadline,
# and a missed deadline fails the test with what it was waiting for, the window list, the
# program's output and the file involved. Menus are opened with their access keys; after
# the key that opens a menu the helpers wait until the program has one more visible
# window (the popup) before sending the next key.

set -uo pipefail

E2E_PROGRAM=${1:?usage: bash <test script> <path of zrvedit>}
E2E_PROGRAM=$(readlink -f "$E2E_PROGRAM")
E2E_TIMEOUT=10     # seconds, for every wait unless a test says otherwise
PID=""             # the running program
WIN=""             # its main window

E2E_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/zrvedit-e2e.XXXXXX")
export XDG_CONFIG_HOME="$E2E_ROOT/config"
# Recovery files of the documents a test leaves unsaved stay in the test's folder.
export XDG_STATE_HOME="$E2E_ROOT/state"
WORK="$E2E_ROOT/work"
INI="$XDG_CONFIG_HOME/zarvin/ZVENGINE.INI"
mkdir -p "$XDG_CONFIG_HOME" "$WORK"
cd "$WORK" || exit 1
# Qt complains about a missing runtime folder otherwise.
export XDG_RUNTIME_DIR="$E2E_ROOT/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb

e2e_cleanup() {
  if [[ -n "$PID" ]] && kill -0 "$PID" 2>/dev/null; then
    kill "$PID" 2>/dev/null
    wait "$PID" 2>/dev/null
  fi
  cd / && rm -rf "$E2E_ROOT"
}
trap e2e_cleanup EXIT

log() { printf '[e2e] %s\n' "$*"; }

# The program's visible windows, one "id  geometry  caption" per line.
window_list() {
  local w
  for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    printf '  %s  %s  "%s"\n' "$w" \
      "$(xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/^ *//; 2p;3p' | tr '\n' ' ')" \
      "$(xdotool getwindowname "$w" 2>/dev/null)"
  done
}

# fail MESSAGE [FILE...]: says what went wrong, shows the windows, the program's output
# and the given files, and ends the test.
fail() {
  local message=$1 f
  shift
  printf '[e2e] FAIL: %s\n' "$message" >&2
  {
    echo "visible windows:"
    window_list
    if [[ -s "$E2E_ROOT/program.log" ]]; then
      echo "program output:"
      sed 's/^/  /' "$E2E_ROOT/program.log"
      if grep -q 'could not connect to display' "$E2E_ROOT/program.log"; then
        echo "(the X server $DISPLAY refused the connection: was it started without -noreset?)"
      fi
    fi
    for f in "$@"; do
      if [[ -e "$f" ]]; then
        echo "$f:"
        od -c "$f" | sed 's/^/  /'
      else
        echo "$f: does not exist"
      fi
    done
  } >&2
  exit 1
}

# wait_for DESCRIPTION TIMEOUT COMMAND...: polls COMMAND until it succeeds; returns 1
# after TIMEOUT seconds.
wait_for() {
  local description=$1 timeout=$2
  shift 2
  local deadline=$((SECONDS + timeout))
  until "$@"; do
    if ((SECONDS >= deadline)); then
      log "gave up after ${timeout}s waiting for: $description"
      return 1
    fi
    sleep 0.05
  done
}

# start_program ARGS...: starts zrvedit in the background, its output to program.log.
start_program() {
  "$E2E_PROGRAM" "$@" >>"$E2E_ROOT/program.log" 2>&1 &
  PID=$!
  WIN=""
  log "started zrvedit $* (pid $PID)"
}

program_running() {
  kill -0 "$PID" 2>/dev/null && [[ "$(ps -o stat= -p "$PID" 2>/dev/null)" != Z* ]]
}

# wait_exit [TIMEOUT]: waits for the program to end and sets EXIT_STATUS.
wait_exit() {
  local timeout=${1:-$E2E_TIMEOUT}
  wait_for "zrvedit (pid $PID) to end" "$timeout" eval '! program_running' ||
    fail "zrvedit did not end"
  wait "$PID" 2>/dev/null
  EXIT_STATUS=$?
  PID=""
}

regex_quote() { sed 's/[][\.*^$+?(){}|/]/\\&/g' <<<"$1"; }

# find_window NAME: prints the id of a visible window whose caption is exactly NAME.
find_window() {
  local w
  for w in $(xdotool search --onlyvisible --name "^$(regex_quote "$1")\$" 2>/dev/null); do
    if [[ "$(xdotool getwindowname "$w" 2>/dev/null)" == "$1" ]]; then
      echo "$w"
      return 0
    fi
  done
  return 1
}

# wait_window NAME [TIMEOUT]: waits for a visible window captioned NAME and prints its id.
wait_window() {
  local name=$1 timeout=${2:-$E2E_TIMEOUT} deadline w
  deadline=$((SECONDS + timeout))
  while true; do
    if w=$(find_window "$name"); then
      echo "$w"
      return 0
    fi
    if [[ -n "$PID" ]] && ! program_running; then
      fail "zrvedit ended while a window \"$name\" was awaited"
    fi
    ((SECONDS >= deadline)) && fail "no window \"$name\" appeared within ${timeout}s"
    sleep 0.05
  done
}

# wait_window_gone NAME [TIMEOUT]
wait_window_gone() {
  local name=$1 timeout=${2:-$E2E_TIMEOUT}
  wait_for "window \"$name\" to go away" "$timeout" eval '! find_window "$name" >/dev/null' ||
    fail "window \"$name\" is still there"
}

# wait_main_window NAME: waits for the main window and focuses it; sets WIN.
wait_main_window() {
  WIN=$(wait_window "$1") || exit 1
  focus "$WIN"
}

focused_window() { xdotool getwindowfocus 2>/dev/null; }

# focus WINDOW: gives WINDOW the keyboard focus. Without a window manager nobody else
# does, and focus falls back to the root window when a dialog closes.
focus() {
  local w=$1 deadline=$((SECONDS + E2E_TIMEOUT))
  until [[ "$(focused_window)" == "$w" ]]; do
    ((SECONDS >= deadline)) && fail "window $w did not get the focus (focus is on $(focused_window))"
    xdotool windowfocus "$w" 2>/dev/null
    sleep 0.05
  done
}

# The number of windows the program shows; a menu that opens adds its popup.
visible_count() { xdotool search --onlyvisible --pid "$PID" 2>/dev/null | wc -l; }

# keys KEY...: key strokes to the focused window, which must be the main window or a
# window of the program opened from it.
keys() { xdotool key --delay 20 "$@"; }
type_text() { xdotool type --delay 20 "$1"; }

# open_popup KEY: presses KEY (Alt+F, or Right on a submenu entry) and waits for the
# popup it opens.
open_popup() {
  local before
  before=$(visible_count)
  keys "$1"
  wait_for "a menu to open after $1" "$E2E_TIMEOUT" eval '(( $(visible_count) > before ))' ||
    fail "no menu opened after $1"
}

# wait_menus_closed: waits until only the main window is shown again.
wait_menus_closed() {
  wait_for "the menus to close" "$E2E_TIMEOUT" eval '(( $(visible_count) == 1 ))' ||
    fail "a menu or dialog is still open"
}

# menu ACCESS_KEY ENTRY_KEY: opens a menu of the menu bar with Alt+ACCESS_KEY and
# chooses the entry with the access key ENTRY_KEY.
menu() {
  open_popup "alt+$1"
  keys "$2"
  wait_menus_closed
}

# File, Save.
save() { menu f s; }

# find_text TEXT: Search, Find..., TEXT typed over what the dialog offers, Enter; then back in
# the main window.
find_text() {
  local dialog
  open_popup alt+s
  keys f
  dialog=$(wait_window "Find") || exit 1
  focus "$dialog"
  type_text "$1"
  keys Return
  wait_window_gone "Find"
  focus "$WIN"
}

# use_layout LAYOUT: sets the X server's keyboard layout ("de", "fr", "ru", "us"), as a user
# of that layout has it. From then on xdotool presses a keysym on the key where the layout
# has it, as that user would; the program follows the change of layout as it runs.
use_layout() {
  command -v setxkbmap >/dev/null || fail "setxkbmap is missing (Debian package x11-xkb-utils)"
  setxkbmap "$1" || fail "setxkbmap $1 failed"
}

# file_is FILE EXPECTED_FILE: whether the two hold the same bytes.
file_is() { [[ -f "$1" ]] && cmp -s "$1" "$2"; }

# wait_file FILE EXPECTED_FILE [MESSAGE]: waits until FILE holds EXPECTED_FILE's bytes.
wait_file() {
  local file=$1 expected=$2 message=${3:-"$1 does not hold the expected bytes"}
  wait_for "$file to equal $expected" "$E2E_TIMEOUT" file_is "$file" "$expected" ||
    fail "$message" "$file" "$expected"
}

# expect_file_kept FILE EXPECTED_FILE MESSAGE: FILE holds EXPECTED_FILE's bytes now.
expect_file_kept() {
  file_is "$1" "$2" || fail "$3" "$1" "$2"
}

# ini_value SECTION KEY: a value of the settings file; section names in any case.
ini_value() {
  awk -v section="$1" -v key="$2" '
    /^\[/ { inside = (tolower($0) == "[" tolower(section) "]"); next }
    inside {
      eq = index($0, "=")
      if (eq > 0 && tolower(substr($0, 1, eq - 1)) == tolower(key)) { print substr($0, eq + 1); exit }
    }' "$INI" | tr -d '\r'
}

# window_geometry WINDOW: "left top width height".
window_geometry() {
  local X Y WIDTH HEIGHT WINDOW SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)"
  echo "${X:-?} ${Y:-?} ${WIDTH:-?} ${HEIGHT:-?}"
}

# crlf FILE LINE...: writes the lines to FILE, each ended by CR LF.
crlf() {
  local file=$1
  shift
  printf '%s\r\n' "$@" >"$file"
}
