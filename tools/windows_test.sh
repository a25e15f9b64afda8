#!/bin/bash
# Runs the Windows build's tests under Wine: tools/windows_test.sh BUILD_DIR [CTEST_ARGUMENT...]
# Wine's background processes (the server, services, the device manager) outlive the program
# that started them and keep whatever output pipe it had: under ctest that stalls every test or
# hangs it. So the server is started first, kept running, and given a first program with all
# three standard streams away from any pipe; ctest runs after that, and the server ends last.
# The window tests need a display: everything runs inside a virtual display of its own.
set -euo pipefail
build=$(cd "$1" && pwd)
shift
if [ -z "${ORVEXA_WINE_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" env ORVEXA_WINE_DISPLAY=wanted "$0" "$build" "$@"
fi
export ORVEXA_WINE_DISPLAY=$DISPLAY

export WINEPREFIX=$build/wine-prefix
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG=-all
export LANG=C.UTF-8
unset WAYLAND_DISPLAY

started=$(date +%s%N)
mkdir -p "$WINEPREFIX"
# A server already running for this prefix (a developer's) is used as it is.
wineserver -p 2>/dev/null || true
trap 'wineserver -k 2>/dev/null || true' EXIT
# The first start creates the prefix when it is missing (some seconds).
wine cmd /c exit </dev/null >/dev/null 2>&1
echo "Wine ready in $(( ($(date +%s%N) - started) / 1000000 )) ms (prefix $WINEPREFIX)"

cd "$build"
ctest --output-on-failure "$@"
