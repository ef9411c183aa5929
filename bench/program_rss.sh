#!/usr/bin/env bash
# Peak memory of the whole program holding the benchmark mesh: starts `zrvedit MESH` on a
# private X server, waits for its window and for the first paint to settle, reads VmHWM
# from /proc and prints it against the file's size.
#
# It also starts the program once on an empty file: that peak is what the program needs
# before it holds any text (mostly the pages of Qt and the other shared libraries it reads),
# so "empty peak + file size" is the least any program of ours holding the whole text could
# reach, and "(peak - empty peak) / file size" is what holding the text costs.
#
# Usage: bench/program_rss.sh [ZRVEDIT [MESH]]
#   ZRVEDIT  default build-release/src/shell/zrvedit
#   MESH     default the cached mesh of build-release/bench/data (zrv_load_rss makes it)
#
# Runs itself again under xvfb-run when no private display was set up for it.

set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=$(readlink -f "${1:-$here/build-release/src/shell/zrvedit}")
mesh=${2:-$(ls "$here"/build-release/bench/data/mesh_v*.inc 2>/dev/null | head -n 1)}
[[ -x "$program" ]] || { echo "program_rss: no program at $program" >&2; exit 1; }
[[ -f "$mesh" ]] || { echo "program_rss: no mesh file (run zrv_load_rss first)" >&2; exit 1; }
mesh=$(readlink -f "$mesh")

if [[ -z "${ZRV_PROGRAM_RSS_DISPLAY:-}" ]]; then
  exec env ZRV_PROGRAM_RSS_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x900x24 -noreset" \
    bash "${BASH_SOURCE[0]}" "$program" "$mesh"
fi

root=$(mktemp -d "${TMPDIR:-/tmp}/zrvedit-rss.XXXXXX")
pid=""
cleanup() {
  if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$root"
}
trap cleanup EXIT
# Settings and recovery files of this run stay in its own folder.
export XDG_CONFIG_HOME="$root/config" XDG_STATE_HOME="$root/state" XDG_RUNTIME_DIR="$root/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb

hwm_kib() { awk '/^VmHWM:/ {print $2}' "/proc/$pid/status"; }
anon_kib() { awk '/^RssAnon:/ {print $2}' "/proc/$pid/status"; }

# Starts the program on file $1 and sets `peak` (VmHWM once it has stayed put for 1 s after
# the window showed) and `anon` (anonymous RSS then), in KiB; stops the program again.
measure() {
  local file=$1 title
  "$program" "$file" >"$root/program.log" 2>&1 &
  pid=$!
  title="$(basename "$file") — ZRVEdit"
  local deadline=$((SECONDS + 120))
  until xdotool search --onlyvisible --name "^${title//./\\.}\$" >/dev/null 2>&1; do
    if ! kill -0 "$pid" 2>/dev/null || ((SECONDS >= deadline)); then
      echo "program_rss: no window \"$title\" appeared" >&2
      cat "$root/program.log" >&2
      exit 1
    fi
    sleep 0.1
  done
  local last=-1 stable=0 now
  while ((stable < 10 && SECONDS < deadline)); do
    now=$(hwm_kib)
    if [[ "$now" == "$last" ]]; then stable=$((stable + 1)); else stable=0; fi
    last=$now
    sleep 0.1
  done
  peak=$last
  anon=$(anon_kib)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
}

empty="$root/empty.inc"
: >"$empty"
measure "$empty"
empty_peak=$peak
measure "$mesh"

size=$(stat -c %s "$mesh")
awk -v hwm="$peak" -v anon="$anon" -v empty="$empty_peak" -v size="$size" -v file="$mesh" 'BEGIN {
  printf "program_rss: zrvedit %s\n", file
  printf "  file size                 %d bytes (%.1f MiB)\n", size, size / 1048576
  printf "  VmHWM after first paint   %d KiB (%.1f MiB)\n", hwm, hwm / 1024
  printf "  peak RSS / file size      %.3f (target at most 1.6)\n", hwm * 1024 / size
  printf "  VmHWM on an empty file    %d KiB (%.1f MiB)\n", empty, empty / 1024
  printf "  floor: (empty + file) / file size   %.3f\n", (empty * 1024 + size) / size
  printf "  holding the text: (peak - empty) / file size   %.3f\n", (hwm - empty) * 1024 / size
  printf "  anonymous RSS now         %d KiB (%.3f of the file size)\n", anon, anon * 1024 / size
}'
