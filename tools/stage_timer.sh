#!/bin/bash
# Runs one stage of `make test` and notes its seconds in LOG; with --table, prints every stage
# noted so far and their sum. A failing stage notes its status and prints the table at once.
#   stage_timer.sh LOG NAME COMMAND [ARGUMENT...]
#   stage_timer.sh --table LOG
set -u

if [ "$1" = --table ]; then
  [ -f "$2" ] || exit 0
  echo "== make test, stage by stage"
  awk -F '\t' '{ printf "  %-26s %6d s  %s\n", $1, $2, $3; total += $2 }
               END { printf "  %-26s %6d s (%d min %d s)\n", "total", total, total / 60, total % 60 }' "$2"
  exit 0
fi

log=$1 name=$2
shift 2
start=$(date +%s)
"$@"
status=$?
note=""
[ "$status" -eq 0 ] || note="failed ($status)"
printf '%s\t%d\t%s\n' "$name" $(($(date +%s) - start)) "$note" >>"$log"
[ "$status" -eq 0 ] || "$0" --table "$log"
exit "$status"
