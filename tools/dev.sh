#!/usr/bin/env bash
# Starts the page's development server (Vite, http://localhost:1420/), waits until it answers and
# runs the development variant of the program (orvexa-dev), which loads its page from that server:
# an edit under page/src shows in the open window at once. The server stops when the program ends,
# however it ends.
#
#   tools/dev.sh <build folder>
set -euo pipefail
build=${1:-build}
program=$build/bin/orvexa-dev
page=$(cd "$(dirname "$0")/../page" && pwd)
address=http://localhost:1420/

if [ ! -x "$program" ]; then
  echo "$program is missing: build it (make dev does)" >&2
  exit 1
fi
# Vite refuses a taken port on its own address (127.0.0.1); a server on the IPv6 loopback would
# take the window's requests for localhost just as well, so any listener on the port stops us.
if [ -n "$(ss -Hltn 'sport = :1420')" ]; then
  echo "port 1420 is taken; stop what listens on it (ss -ltnp 'sport = :1420') and try again" >&2
  exit 1
fi

# The server runs in a session of its own, so that stopping it reaches npm, Vite and their
# children, and a Ctrl+C in the terminal reaches only the program.
setsid npm run dev --prefix "$page" &
server=$!
program_pid=
# Vite closes its server on SIGTERM after npm has already gone: wait for every process of the
# session, and end any left after 10 s.
server_running() { ps -o stat= -s "$server" | grep -qv '^Z'; }
stop() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
  kill -- -"$server" 2>/dev/null || true
  for _ in $(seq 100); do server_running || break; sleep 0.1; done
  kill -KILL -- -"$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

deadline=$((SECONDS + 60))
until curl -sf -o /dev/null "$address"; do
  if ! kill -0 "$server" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
    echo "the page's development server did not answer at $address" >&2
    exit 1
  fi
  sleep 0.2
done

"$program" &
program_pid=$!
status=0
wait "$program_pid" || status=$?
program_pid=
exit "$status"
