#!/usr/bin/env bash
# Starts the program. Without a display it runs inside a virtual display (Xvfb), waits until the
# window has shown its cards, saves a screenshot, closes the window as a window manager would
# and reports the exit status.
#
#   tools/run_window.sh <build folder>
set -euo pipefail
build=${1:-build}
program=$build/bin/orvexa

if [ -n "${DISPLAY:-}" ]; then
  exec "$program"
fi

source "$(dirname "$0")/virtual_display.sh"
start_virtual_display 99
cleanup() { kill "$xvfb" 2>/dev/null || true; }
trap cleanup EXIT

log=$build/run-window.log
"$program" >"$log" 2>&1 &
app=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Orvexa$' | head -n 1)
# The query's trace lines mean the page has called the command; give it a moment to paint.
for _ in $(seq 150); do grep -q '^IPv4 Address: ' "$log" && break; sleep 0.1; done
sleep 1.5
import -window "$window" "$build/screenshot.png"
echo "screenshot: $build/screenshot.png"

"$build/bin/orvexa-close-window" "$window"
status=0
wait "$app" || status=$?
echo "the program exited with status $status"
