#!/usr/bin/env bash
# The development variant of the program (orvexa-dev) against the page's live development server, run as `make dev` runs it
# (tools/dev.sh): the window takes its page from http://localhost:1420/, the page's call reaches
# the command, Vite's hot-update socket stays connected, and the server stops when the window
# closes and when the program fails. Vite itself refuses a taken port instead of moving on.
# Needs a display (make dev-test gives it a virtual one).
#
#   tests/dev_server_test.sh <build folder>
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
# The program's engine data stays out of the user's folders.
export XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache

dev_pid=
holder_pid=
cleanup() {
  if [ -n "$dev_pid" ]; then kill "$dev_pid" 2>/dev/null || true; wait "$dev_pid" 2>/dev/null || true; fi
  if [ -n "$holder_pid" ]; then kill "$holder_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for log in "$work"/*.log; do
    [ -f "$log" ] && { echo "--- $(basename "$log")" >&2; tail -n 30 "$log" >&2; }
  done
  exit 1
}
pass() { echo "ok: $*"; }
listening_on() { [ -n "$(ss -Hltn "sport = :$1")" ]; }
# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

[ -n "${DISPLAY:-}" ] || fail "no display"
! listening_on 1420 || fail "port 1420 is taken before the test starts"

# The window on the live server: the query's trace lines show the page's call reached the
# command, and an open connection to the server is the page's hot-update socket.
start=$SECONDS
"$root/tools/dev.sh" "$build" >"$work/dev.log" 2>&1 &
dev_pid=$!
wait_for 90 grep -q '^IPv4 Address: ' "$work/dev.log" ||
  fail "the page's call never reached the command"
pass "the page from http://localhost:1420/ called the command ($((SECONDS - start)) s)"
has_connection() { [ -n "$(ss -Htn state established '( dport = :1420 )')" ]; }
wait_for 10 has_connection || fail "the page holds no connection to the development server"
pass "the page keeps a connection to the development server open"

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Orvexa$' | head -n 1)
[ -n "$window" ] || fail "the window is not shown"
"$build/bin/orvexa-close-window" "$window"
status=0
timeout 20 tail --pid="$dev_pid" -f /dev/null || fail "tools/dev.sh did not end after the window closed"
wait "$dev_pid" || status=$?
dev_pid=
[ "$status" -eq 0 ] || fail "tools/dev.sh ended with status $status after the window closed"
! listening_on 1420 || fail "the development server outlived the closed window"
pass "closing the window ends tools/dev.sh with 0 and stops the server"

# A program that fails (here: no display) stops the server too.
status=0
env -u DISPLAY timeout 90 "$root/tools/dev.sh" "$build" >"$work/no-display.log" 2>&1 || status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] ||
  fail "tools/dev.sh without a display ended with status $status"
! listening_on 1420 || fail "the development server outlived the failed program"
pass "a failing program ends tools/dev.sh with $status and stops the server"

# A taken port: Vite stops at once rather than serve on another port, and so does tools/dev.sh.
node -e "require('net').createServer().listen(1420, '127.0.0.1')" &
holder_pid=$!
wait_for 10 listening_on 1420 || fail "could not take port 1420 for the test"
status=0
(cd "$root/page" && timeout 20 node_modules/.bin/vite) >"$work/vite-taken.log" 2>&1 || status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "Vite on a taken port ended with status $status"
! listening_on 1421 || fail "Vite moved to port 1421"
status=0
timeout 20 "$root/tools/dev.sh" "$build" >"$work/dev-taken.log" 2>&1 || status=$?
[ "$status" -eq 1 ] && grep -q 'port 1420 is taken' "$work/dev-taken.log" ||
  fail "tools/dev.sh on a taken port ended with status $status"
pass "on a taken port Vite and tools/dev.sh stop at once"
