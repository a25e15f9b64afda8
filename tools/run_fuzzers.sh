#!/usr/bin/env bash
# Runs every fuzz target of a sanitizer build for SECONDS each, JOBS of them at a time (one core
# each), over its corpus in BUILD/corpus/ and its seeds in fuzz/seeds/. Any crash, leak or
# sanitizer report fails; each target's last lines are printed when it ends.
#   tools/run_fuzzers.sh BUILD SECONDS JOBS
set -uo pipefail
build=$1 seconds=$2 jobs=$3
root=$(cd "$(dirname "$0")/.." && pwd)
targets=("$build"/bin/fuzz-*)
[ -x "${targets[0]}" ] || { echo "no fuzz targets in $build/bin (a clang sanitizer build has them)" >&2; exit 1; }

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
declare -A running=()
failed=0

# Waits for one running target, prints its last lines and notes a failure.
reap() {
  local pid
  wait -n -p pid "${!running[@]}"
  local status=$?
  local name=${running[$pid]}
  unset "running[$pid]"
  echo "== $name for $seconds s$([ "$status" -eq 0 ] || echo ": FAILED ($status)")"
  tail -n 12 "$logs/$name.log"
  [ "$status" -eq 0 ] || failed=1
}

for target in "${targets[@]}"; do
  name=$(basename "$target")
  corpus=$build/corpus/$name seeds=$root/fuzz/seeds/${name#fuzz-}
  mkdir -p "$corpus"
  [ -d "$seeds" ] || seeds=
  while [ "${#running[@]}" -ge "$jobs" ]; do reap; done
  "$target" -max_total_time="$seconds" -print_final_stats=1 "$corpus" $seeds >"$logs/$name.log" 2>&1 &
  running[$!]=$name
done
while [ "${#running[@]}" -gt 0 ]; do reap; done
exit "$failed"
