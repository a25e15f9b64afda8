#!/bin/bash
# The real program's accessibility tree, read through AT-SPI by another process as a screen
# reader reads it. Run inside a session bus of its own (dbus-run-session), which starts the
# accessibility bus when the program asks for it, on a virtual display of its own.
#   accessibility_tree_test.sh ORVEXA ORVEXA_QUERY ORVEXA_CLOSE_WINDOW
# The program is run twice: with its report tool, against the live query, and alone, when the
# page shows its failure card.
set -u
program=$1 query=$2 close_window=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/virtual_display.sh"
start_virtual_display 150
data=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$data"' EXIT

# Runs PROGRAM and checks its tree against RECORDS (JSON); says whether all held.
check_window() {
  local program=$1 records=$2 pid window status closed
  XDG_DATA_HOME=$data XDG_CACHE_HOME=$data "$program" >/dev/null 2>"$data/error" &
  pid=$!
  window=$(orvexa_window "$pid")
  [ -n "$window" ] || { cat "$data/error"; echo "FAIL: no window within 30 s"; return 1; }

  # Debian's python, where python3-pyatspi installs the module.
  /usr/bin/python3 "$here/read_window_tree.py" "$records"
  status=$?

  "$close_window" "$window"
  wait "$pid"
  closed=$?
  [ "$closed" -eq 0 ] || { cat "$data/error"; echo "FAIL: the program ended with $closed"; return 1; }
  return "$status"
}

check_window "$program" "$("$query" | tail -n 1)" || exit 1
# Alone in a folder, the program finds no report tool: the page shows its failure card.
mkdir "$data/alone" && cp "$program" "$data/alone/"
check_window "$data/alone/$(basename "$program")" '[{"friendly_name": "Error",
  "ip": "Failed to load network interfaces", "subnet_mask": "N/A", "gateway": "N/A",
  "is_ipv4": true}]'
