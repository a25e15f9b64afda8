#!/bin/bash
# The real program follows the network: in a network namespace of its own, on a virtual display
# and a session bus of its own, with a report tool that logs when each run starts and ends.
#   network_follow_test.sh ORVEXA ORVEXA_IPCONFIG ORVEXA_CLOSE_WINDOW
# Needs root (a network namespace and virtual interfaces); says why and exits with 77 otherwise.
set -u
program=$1 report_tool=$2 close_window=$3
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../../tools/private_network.sh"
enter_private_network "$0" "$@"
source "$here/../../tools/virtual_display.sh"
start_virtual_display 170
data=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$data"' EXIT

# The program alone in a folder with a report tool in its place that logs each run's start and
# end (nanoseconds) around the real one.
mkdir "$data/program"
cp "$program" "$data/program/orvexa"
cp "$report_tool" "$data/program/orvexa-ipconfig.real"
cat >"$data/program/orvexa-ipconfig" <<SCRIPT
#!/bin/sh
echo "start \$(date +%s%N)" >>"$data/queries"
"$data/program/orvexa-ipconfig.real" "\$@"
status=\$?
echo "end \$(date +%s%N)" >>"$data/queries"
exit \$status
SCRIPT
chmod +x "$data/program/orvexa-ipconfig"
: >"$data/queries"

dbus-run-session -- env XDG_DATA_HOME="$data" XDG_CACHE_HOME="$data" LANG=C.UTF-8 \
  /usr/bin/python3 "$here/follow_network.py" "$data/program/orvexa" "$data/queries" \
  "$close_window"
