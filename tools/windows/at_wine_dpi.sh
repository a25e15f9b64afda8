#!/bin/sh
# Runs a Windows program under Wine with the prefix's display DPI set to DPI, then sets it back
# to 96. Tells the program through ORVEXA_EXPECTED_DPI which DPI it runs at.
#   tools/windows/at_wine_dpi.sh DPI PROGRAM.exe [ARGUMENT...]
set -e
dpi=$1
shift
here=$(cd "$(dirname "$0")/.." && pwd)
set_dpi() {
  "$here/wine_run.sh" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
    >/dev/null 2>&1
}
set_dpi "$dpi"
trap 'set_dpi 96' EXIT
status=0
ORVEXA_EXPECTED_DPI=$dpi "$here/wine_run.sh" "$@" || status=$?
exit $status
