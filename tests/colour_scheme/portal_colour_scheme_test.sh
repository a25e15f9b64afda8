#!/bin/bash
# The real program follows the desktop portal's colour scheme, as GNOME's and KDE's dark styles
# reach it: read at start, and followed while the window is open, through a stand-in portal on a
# virtual display of the test's own. Each case runs in a session bus of its own that can start
# nothing but what the case gives it, so that a desktop's real portal never answers instead.
# The page's panel and its cards tell the scheme: #2F2F2F and #3A3A3A dark, #F6F6F6 and white light.
#   portal_colour_scheme_test.sh ORVEXA ORVEXA_CLOSE_WINDOW SCREENSHOT_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/virtual_display.sh"
standin=$here/portal_standin.py
cases=(running older-portal no-portal late-portal plasma)

if [ "$1" != "--case" ]; then
  start_virtual_display 151
  scratch=$(mktemp -d)
  trap 'kill "$xvfb" 2>/dev/null; rm -rf "$scratch"' EXIT
  mkdir -p "$3"
  failed=()
  for name in "${cases[@]}"; do
    services=()
    if [ "$name" = late-portal ]; then
      # A portal the bus starts on the program's first read, and that takes 1 s to come up, as
      # GNOME's did right after login.
      printf '#!/bin/sh\nsleep 1\nexec /usr/bin/python3 %s serve 1 %s/ready\n' "$standin" \
        "$scratch" >"$scratch/start-portal"
      chmod +x "$scratch/start-portal"
      printf '[D-BUS Service]\nName=org.freedesktop.portal.Desktop\nExec=%s/start-portal\n' \
        "$scratch" >"$scratch/org.freedesktop.portal.Desktop.service"
      services=("$scratch/org.freedesktop.portal.Desktop.service")
    fi
    echo "== $name"
    "$here/../../tools/private_session_bus.sh" "${services[@]}" -- "$0" --case "$name" "$@" \
      2> >(grep -v 'Failed to set fd limit' >&2) || failed+=("$name")
  done
  [ "${#failed[@]}" -eq 0 ] && { echo "all held"; exit 0; }
  echo "failed: ${failed[*]}"
  exit 1
fi

name=$2 program=$3 close_window=$4 shots=$5
data=$(mktemp -d)
portal=""
trap 'kill $portal "${pid:-}" 2>/dev/null; rm -rf "$data"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Starts the stand-in portal with SCHEME (and its options) and waits until it owns its name.
start_portal() {
  rm -f "$data/ready"
  /usr/bin/python3 "$standin" serve "$@" "$data/ready" &
  portal=$!
  for _ in $(seq 100); do [ -f "$data/ready" ] && return 0; sleep 0.05; done
  fail "the stand-in portal did not start"
}
set_scheme() { /usr/bin/python3 "$standin" set "$1"; }
portal_reads() { /usr/bin/python3 "$standin" reads; }

# The desktop's GTK settings file, as Plasma's GTK settings module writes it: 1 dark, 0 light.
write_gtk_settings() {
  mkdir -p "$data/gtk-3.0"
  printf '[Settings]\ngtk-application-prefer-dark-theme=%s\n' "$1" >"$data/gtk-3.0/settings.ini"
}

# The colour at the window's top left corner (the panel), and with "card" inside the first card
# too, as "#RRGGBB[ #RRGGBB]"; saves the screenshot as NAME.
surface_colours() {
  import -window "$window" "$shots/$1.png" 2>/dev/null
  local at places=(+4+4)
  [ "${2:-}" = card ] && places+=(+300+105)
  for at in "${places[@]}"; do
    convert "$shots/$1.png" -crop "1x1$at" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n 1
  done | paste -sd ' '
}

# Waits up to 5 s for the panel and the card to show COLOURS ("panel card"); the last
# screenshot is kept as NAME.
expect_surfaces() {
  local colours=$1 name=$2 seen=""
  for _ in $(seq 25); do
    seen=$(surface_colours "$name" card)
    [ "$seen" = "$colours" ] && { echo "$name: panel and card $seen"; return 0; }
    sleep 0.2
  done
  fail "$name: panel and card are $seen, not $colours (see $shots/$name.png)"
}

# Counts the portal's reads while BURST runs and the window settles: one switch of the style is
# read once, however many signals it sends.
expect_one_read() {
  local before after
  before=$(portal_reads)
  "$@"
  sleep 0.5
  after=$(portal_reads)
  [ $((after - before)) -eq 1 ] || fail "one switch was read $((after - before)) times, not once"
}

# Starts the program; returns once its window shows.
show_program() {
  XDG_DATA_HOME=$data XDG_CACHE_HOME=$data XDG_CONFIG_HOME=$data "$program" >"$data/out" \
    2>"$data/error" &
  pid=$!
  window=""
  for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --pid "$pid" --name '^Orvexa$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && return 0
    sleep 0.05
  done
  cat "$data/error"
  fail "no window within 30 s"
  return 1
}

# Starts the program and waits until the page has called the command and is painting its cards
# (its trace lines).
start_program() {
  show_program || return 1
  for _ in $(seq 100); do grep -q '^IPv4 Address: ' "$data/out" && break; sleep 0.1; done
}

close_program() {
  "$close_window" "$window"
  wait "$pid" || fail "the program ended with $?"
  pid=""
}

case $name in
  running)
    # Dark at start; light, dark again and no preference, switched while the window is open.
    # No preference is the GTK settings file as it is then, not as it was at start.
    start_portal 1
    start_program && {
      expect_surfaces '#2F2F2F #3A3A3A' portal-dark-at-start
      set_scheme 2
      expect_surfaces '#F6F6F6 #FFFFFF' portal-switched-to-light
      set_scheme 1
      expect_surfaces '#2F2F2F #3A3A3A' portal-switched-back-to-dark
      set_scheme 0
      expect_surfaces '#F6F6F6 #FFFFFF' portal-no-preference
      write_gtk_settings 1
      set_scheme 0
      expect_surfaces '#2F2F2F #3A3A3A' portal-no-preference-gtk-settings-dark
      close_program
    }
    ;;
  older-portal)
    # A portal before version 2, with Read only.
    start_portal 1 --read-only
    start_program && {
      expect_surfaces '#2F2F2F #3A3A3A' older-portal-dark-at-start
      set_scheme 2
      expect_surfaces '#F6F6F6 #FFFFFF' older-portal-switched-to-light
      close_program
    }
    ;;
  no-portal)
    # No portal on the bus: the desktop's GTK settings, light here, as before; a portal that
    # comes onto the bus later is read then.
    start_program && {
      expect_surfaces '#F6F6F6 #FFFFFF' no-portal-light
      start_portal 1
      expect_surfaces '#2F2F2F #3A3A3A' portal-came-later-dark
      close_program
    }
    ;;
  late-portal)
    # The bus starts the portal on the program's first read, and it answers after 1 s: the
    # window does not wait for it, and turns dark within 2 s of showing.
    show_program && {
      shown=$(date +%s%N)
      first=$(surface_colours late-portal-first)
      elapsed=""
      while [ $((($(date +%s%N) - shown) / 1000000)) -lt 4000 ]; do
        if [ "$(surface_colours late-portal-turned-dark)" = '#2F2F2F' ]; then
          elapsed=$((($(date +%s%N) - shown) / 1000000))
          break
        fi
        sleep 0.05
      done
      if [ -z "$elapsed" ]; then
        fail "late portal: not dark 4 s after the window showed (first $first)"
      elif [ "$elapsed" -gt 2000 ]; then
        fail "late portal: dark $elapsed ms after the window showed, not within 2000 ms"
      else
        echo "late portal: first $first, dark $elapsed ms after the window showed"
      fi
      expect_surfaces '#2F2F2F #3A3A3A' late-portal-dark
      close_program
    }
    ;;
  plasma)
    # Plasma with GTK's portal backend beside KDE's: each switch sends the new value, then 0 from
    # the second backend, while the portal's own answer is the new value; the GTK settings file is
    # rewritten on each switch.
    write_gtk_settings 1
    start_portal 1 --second-backend
    start_program && {
      expect_surfaces '#2F2F2F #3A3A3A' plasma-dark-at-start
      write_gtk_settings 0
      expect_one_read set_scheme 2
      expect_surfaces '#F6F6F6 #FFFFFF' plasma-switched-to-light
      write_gtk_settings 1
      expect_one_read set_scheme 1
      expect_surfaces '#2F2F2F #3A3A3A' plasma-switched-back-to-dark
      close_program
    }
    ;;
esac

[ "$failures" -eq 0 ]
