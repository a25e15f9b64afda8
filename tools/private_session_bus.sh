#!/bin/bash
# Runs COMMAND inside a session bus of its own that can start only the services whose files are
# given (none when none are): a desktop's own services, such as its xdg-desktop-portal, are
# neither on it nor started by it.
#   private_session_bus.sh [SERVICE_FILE...] -- COMMAND [ARGUMENT...]
set -eu
services=$(mktemp -d)
trap 'rm -rf "$services"' EXIT
while [ "$1" != "--" ]; do
  cp "$1" "$services/"
  shift
done
shift
cat >"$services/bus.conf" <<EOF_CONFIG
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF_CONFIG
dbus-run-session --config-file="$services/bus.conf" -- "$@"
