#!/usr/bin/env bash
# Starts zrvedit on an example scene. Without a display the program runs under Xvfb, a
# screenshot of it is saved, and the script says where.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
program="$build/src/shell/zrvedit"
scene=${SCENE:-data/examples/ball.zrv}

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "$scene"
fi

shot="$build/screenshots/zrvedit.png"
mkdir -p "$(dirname "$shot")"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  program=$1 scene=$2 shot=$3
  "$program" "$scene" &
  pid=$!
  # The window is there once the desktop knows it by its caption.
  for _ in $(seq 200); do
    xdotool search --name "Zarvin Editor" >/dev/null 2>&1 && break
    kill -0 "$pid" 2>/dev/null || { echo "zrvedit ended before its window appeared" >&2; exit 1; }
    sleep 0.05
  done
  xdotool search --name "Zarvin Editor" >/dev/null 2>&1 || { echo "no zrvedit window" >&2; exit 1; }
  sleep 0.5  # let the first paint land
  import -window root "$shot"
  kill "$pid"
' _ "$program" "$scene" "$shot"
echo "make run: no display here, so zrvedit ran under Xvfb on $scene."
echo "Screenshot: $shot"
