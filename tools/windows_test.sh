#!/bin/bash
# Runs the Windows build's tests under Wine: tools/windows_test.sh BUILD_DIR [CTEST_ARGUMENT...]
# Wine's background processes (the server, services, the device manager) outlive the program
# that started them and keep whatever output pipe it had: under ctest that stalls every test or
# hangs it. So the server is started first, kept running, and given a first program with all
# three standard streams away from any pipe; ctest runs after that, and the server ends last.
set -euo pipefail
build=$(cd "$1" && pwd)
shift

export WINEPREFIX=$build/wine-prefix
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG=-all
export LANG=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY

started=$(date +%s%N)
mkdir -p "$WINEPREFIX"
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
# The first start creates the prefix when it is missing (some seconds).
wine cmd /c exit </dev/null >/dev/null 2>&1
echo "Wine ready in $(( ($(date +%s%N) - started) / 1000000 )) ms (prefix $WINEPREFIX)"

cd "$build"
ctest --output-on-failure "$@"
