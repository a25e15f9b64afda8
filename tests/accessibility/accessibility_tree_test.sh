#!/bin/bash
# The real program's accessibility tree, read through AT-SPI by another process as a screen
# reader reads it. Run inside a session bus of its own (dbus-run-session), which starts the
# accessibility bus when the program asks for it, on a virtual display of its own.
#   accessibility_tree_test.sh ORVEXA ORVEXA_QUERY ORVEXA_CLOSE_WINDOW CATALOG_FOLDER
# The program is run with its report tool, against the live query, in three locales (none, which
# is Simplified Chinese; German through LANG; Japanese first through LANGUAGE), each read in its
# catalog's words; and alone, when the page shows its failure card.
set -u
program=$1 query=$2 close_window=$3 catalogs=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/virtual_display.sh"
start_virtual_display 150
data=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$data"' EXIT

# Runs PROGRAM in LANGUAGE (a catalog's name) with the locale variables that follow it, and
# checks its tree against RECORDS (JSON, or "failure"); says whether all held.
check_window() {
  local program=$1 language=$2 records=$3 pid window status closed
  shift 3
  echo "== $language: $*"
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "$@" XDG_DATA_HOME=$data XDG_CACHE_HOME=$data \
    "$program" >/dev/null 2>"$data/error" &
  pid=$!
  window=$(orvexa_window "$pid")
  [ -n "$window" ] || { cat "$data/error"; echo "FAIL: no window within 30 s"; return 1; }

  # Debian's python, where python3-pyatspi installs the module.
  /usr/bin/python3 "$here/read_window_tree.py" "$records" "$catalogs/$language.json"
  status=$?

  "$close_window" "$window"
  wait "$pid"
  closed=$?
  [ "$closed" -eq 0 ] || { cat "$data/error"; echo "FAIL: the program ended with $closed"; return 1; }
  return "$status"
}

records=$("$query" | tail -n 1)
check_window "$program" zh-CN "$records" || exit 1
check_window "$program" de "$records" LANG=de_DE.UTF-8 || exit 1
check_window "$program" ja "$records" LANGUAGE=ja:en LANG=en_US.UTF-8 || exit 1
# Alone in a folder, the program finds no report tool: the page shows its failure card.
mkdir "$data/alone" && cp "$program" "$data/alone/"
check_window "$data/alone/$(basename "$program")" zh-CN failure || exit 1
check_window "$data/alone/$(basename "$program")" en failure LANG=en_GB.UTF-8
