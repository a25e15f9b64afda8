#!/bin/bash
# Runs one stage of `make test` and notes its seconds in LOG; with --table, prints every stage
# noted so far, when each started, the sum of their seconds and the time from the first start to
# the last end (less than the sum when stages ran side by side). A failing stage notes its status
# and prints the table at once.
#   stage_timer.sh LOG NAME COMMAND [ARGUMENT...]
#   stage_timer.sh --table LOG
set -u

if [ "$1" = --table ]; then
  [ -f "$2" ] || exit 0
  echo "== make test, stage by stage"
  sort -t $'\t' -k4,4n "$2" | awk -F '\t' '
    NR == 1 { first = $4 }
    { printf "  %-28s %6d s  from %5d s  %s\n", $1, $2, $4 - first, $3
      total += $2; if ($4 + $2 > last) last = $4 + $2 }
    END { printf "  %-28s %6d s\n", "sum of the stages", total
          printf "  %-28s %6d s (%d min %d s)\n", "from start to end", last - first,
                 (last - first) / 60, (last - first) % 60 }'
  exit 0
fi

log=$1 name=$2
shift 2
start=$(date +%s)
"$@"
status=$?
note=""
[ "$status" -eq 0 ] || note="failed ($status)"
printf '%s\t%d\t%s\t%d\n' "$name" $(($(date +%s) - start)) "$note" "$start" >>"$log"
[ "$status" -eq 0 ] || "$0" --table "$log"
exit "$status"
