#!/bin/bash
# The network soak: the real program in a network namespace of its own, on a virtual display
# and a session bus of its own, while orvexa-network-soak adds and removes addresses on one end
# of a veth pair (this kernel may lack the dummy interface; a veth link is up once both ends
# are).
#   network_soak.sh BIN_FOLDER CATALOG_FOLDER [ORVEXA-NETWORK-SOAK OPTION...]
# BIN_FOLDER holds orvexa, orvexa-ipconfig, orvexa-query and orvexa-network-soak. Needs root
# and unshare and ip; says why and exits with 77 otherwise.
set -u
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../../tools/private_network.sh"
enter_private_network "$0" "$@"

bin=$1 catalogs=$2
shift 2
ip link add d0 type veth peer name d1 2>/dev/null ||
  { echo "SKIP: this kernel makes no veth pair"; exit 77; }
ip addr add 10.9.8.7/24 dev d0
ip link set d0 up
ip link set d1 up

source "$here/../../tools/virtual_display.sh"
start_virtual_display 190
trap 'kill "$xvfb" 2>/dev/null' EXIT

# The window is read at the end through the accessibility bus, when the system has it and the
# python module that reads it; otherwise the last report alone shows the last change.
services=() reading=()
if [ -f /usr/share/dbus-1/services/org.a11y.Bus.service ] &&
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
  services=(/usr/share/dbus-1/services/org.a11y.Bus.service)
  reading=(--query "$bin/orvexa-query" --window-reader "$here/../accessibility/read_window_tree.py"
           --catalog "$catalogs/zh-CN.json")
else
  echo "note: no accessibility bus or pyatspi: the window's cards are not read at the end"
fi
"$here/../../tools/private_session_bus.sh" "${services[@]}" -- \
  "$bin/orvexa-network-soak" --program "$bin/orvexa" --report-tool "$bin/orvexa-ipconfig" \
  "${reading[@]}" --interface d0 "$@"
