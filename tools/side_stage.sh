#!/bin/bash
# A stage of `make test` that runs beside the others: `start` runs it in the background through
# stage_timer.sh (so it has its line in the table), its output in DIR/NAME.log; `finish` waits for
# it, prints that output and exits with its status.
#   side_stage.sh start LOG DIR NAME COMMAND [ARGUMENT...]
#   side_stage.sh finish DIR NAME
set -u
action=$1
if [ "$action" = start ]; then
  log=$2 dir=$3 name=$4
  shift 4
  mkdir -p "$dir"
  file=$dir/${name// /-}
  rm -f "$file.status"
  (
    "$(dirname "$0")/stage_timer.sh" "$log" "$name" "$@" >"$file.log" 2>&1 </dev/null
    echo $? >"$file.status.part" && mv "$file.status.part" "$file.status"
  ) &
  echo $! >"$file.pid"
  echo "== $name: started beside the other stages (output in $file.log)"
  exit 0
fi

dir=$2 name=$3
file=$dir/${name// /-}
pid=$(cat "$file.pid")
while [ ! -f "$file.status" ]; do
  if ! kill -0 "$pid" 2>/dev/null && [ ! -f "$file.status" ]; then
    echo "== $name: ended without a status" >&2
    cat "$file.log"
    exit 1
  fi
  sleep 1
done
echo "== $name (ran beside the other stages)"
cat "$file.log"
exit "$(cat "$file.status")"
