# Sourced by scripts that change the network and must never touch the machine's own:
#   enter_private_network "$0" "$@"
# outside, runs the calling script again inside a network namespace of its own (unshare --net)
# and never returns: it exits with 77 and says why when there can be none (not root, unshare or
# ip missing, namespaces unavailable here). Inside, it brings the loopback up and returns.
enter_private_network() {
  if [ -n "${ORVEXA_IN_PRIVATE_NETWORK:-}" ]; then
    ip link set lo up
    return
  fi
  [ "$(id -u)" -eq 0 ] || { echo "SKIP: a network namespace of its own needs root"; exit 77; }
  command -v unshare >/dev/null && command -v ip >/dev/null ||
    { echo "SKIP: unshare or ip is missing (util-linux, iproute2)"; exit 77; }
  unshare --net true 2>/dev/null || { echo "SKIP: no network namespace can be made here"; exit 77; }
  ORVEXA_IN_PRIVATE_NETWORK=1 exec unshare --net "$@"
}
