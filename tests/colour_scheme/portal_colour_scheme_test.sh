#!/bin/bash
# The real program follows the desktop portal's colour scheme, as GNOME's and KDE's dark styles
# reach it: read at start, and followed while the window is open, through a stand-in portal on a
# session bus of the test's own (run inside dbus-run-session) and a virtual display of its own.
# The page's panel and its cards tell the scheme: #2F2F2F and #3A3A3A dark, #F6F6F6 and white light.
#   portal_colour_scheme_test.sh ORVEXA ORVEXA_CLOSE_WINDOW SCREENSHOT_FOLDER
set -u
program=$1 close_window=$2 shots=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/virtual_display.sh"
start_virtual_display 151
data=$(mktemp -d)
portal=""
trap 'kill "$xvfb" $portal 2>/dev/null; rm -rf "$data"' EXIT
mkdir -p "$shots"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Starts the stand-in portal with SCHEME (and its options) and waits until it owns its name.
start_portal() {
  rm -f "$data/ready"
  /usr/bin/python3 "$here/portal_standin.py" serve "$@" "$data/ready" &
  portal=$!
  for _ in $(seq 100); do [ -f "$data/ready" ] && return 0; sleep 0.05; done
  fail "the stand-in portal did not start"
}
stop_portal() { kill "$portal" 2>/dev/null; wait "$portal" 2>/dev/null; portal=""; }

# The colours at the window's top left corner (the panel) and inside the first card, as
# "#RRGGBB #RRGGBB"; saves the screenshot as NAME.
surface_colours() {
  import -window "$window" "$shots/$1.png"
  local at
  for at in +4+4 +300+105; do
    convert "$shots/$1.png" -crop "1x1$at" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n 1
  done | paste -sd ' '
}

# Waits up to 5 s for the panel and the card to show COLOURS ("panel card"); the last
# screenshot is kept as NAME.
expect_surfaces() {
  local colours=$1 name=$2 seen=""
  for _ in $(seq 25); do
    seen=$(surface_colours "$name")
    [ "$seen" = "$colours" ] && { echo "$name: panel and card $seen"; return 0; }
    sleep 0.2
  done
  fail "$name: panel and card are $seen, not $colours (see $shots/$name.png)"
}

start_program() {
  XDG_DATA_HOME=$data XDG_CACHE_HOME=$data XDG_CONFIG_HOME=$data "$program" >"$data/out" \
    2>"$data/error" &
  pid=$!
  window=$(orvexa_window "$pid")
  [ -n "$window" ] || { cat "$data/error"; fail "no window within 30 s"; return 1; }
  # The trace lines mean the page has called the command and is painting its cards.
  for _ in $(seq 100); do grep -q '^IPv4 Address: ' "$data/out" && break; sleep 0.1; done
}

close_program() {
  "$close_window" "$window"
  wait "$pid" || fail "the program ended with $?"
}

# Dark at start; light, then dark again, switched while the window is open.
start_portal 1
start_program && {
  expect_surfaces '#2F2F2F #3A3A3A' portal-dark-at-start
  /usr/bin/python3 "$here/portal_standin.py" set 2
  expect_surfaces '#F6F6F6 #FFFFFF' portal-switched-to-light
  /usr/bin/python3 "$here/portal_standin.py" set 1
  expect_surfaces '#2F2F2F #3A3A3A' portal-switched-back-to-dark
  /usr/bin/python3 "$here/portal_standin.py" set 0
  expect_surfaces '#F6F6F6 #FFFFFF' portal-no-preference
  close_program
}
stop_portal

# A portal before version 2, with Read only.
start_portal 1 --read-only
start_program && { expect_surfaces '#2F2F2F #3A3A3A' older-portal-dark-at-start; close_program; }
stop_portal

# No portal on the bus: the desktop's GTK settings, light here, as before.
start_program && { expect_surfaces '#F6F6F6 #FFFFFF' no-portal-light; close_program; }

[ "$failures" -eq 0 ] && echo "all held" || exit 1
