#!/bin/sh
# Runs a Windows program of the cross build under Wine in the build's own Wine prefix
# (<build>/wine-prefix, beside <build>/bin/). ctest uses it to start the test programs. Headless,
# unless ORVEXA_WINE_DISPLAY names the virtual display the Windows tests were given.
#   tools/wine_run.sh PROGRAM.exe [ARGUMENT...]
set -e
program_dir=$(cd "$(dirname "$1")" && pwd)
: "${WINEPREFIX:=$(dirname "$program_dir")/wine-prefix}"
# No Mono or Gecko installers, no debug chatter, no display.
: "${WINEDLLOVERRIDES:=mscoree,mshtml=}"
: "${WINEDEBUG:=-all}"
export WINEPREFIX WINEDLLOVERRIDES WINEDEBUG
export LANG=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY
if [ -n "${ORVEXA_WINE_DISPLAY:-}" ]; then export DISPLAY="$ORVEXA_WINE_DISPLAY"; fi
exec wine "$@"
