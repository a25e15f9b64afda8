#!/bin/bash
# The Windows installer under Wine, in a Wine prefix of its own made fresh each run: a silent
# install and everything it puts in place, the installed program, a silent uninstall and what is
# left after it, then the question the installer asks about the WebView2 runtime.
#   tests/windows/installer_test.sh INSTALLER STAGE_DIR TESTS_DIR WORK_DIR NAME VERSION PUBLISHER
# STAGE_DIR holds the files the installer packed, TESTS_DIR the Windows test programs
# (resources_tests.exe, installer_win_tests.exe); WORK_DIR is emptied for the prefix and the logs.
set -euo pipefail
if [ $# -ne 7 ]; then
  sed -n 5,7p "$0" >&2
  exit 2
fi
installer=$1 stage=$2 tests=$3 work=$4 name=$5 version=$6 publisher=$7

# The question is a window: everything runs on a virtual display of its own, away from the
# windows of the other tests.
if [ -z "${ORVEXA_INSTALLER_TEST_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" env ORVEXA_INSTALLER_TEST_DISPLAY=1 "$0" "$@"
fi

export WINEPREFIX=$work/prefix
# No Mono or Gecko installers, no debug chatter, and no menu entries on this machine for the
# shortcuts the installer makes in the prefix.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEDEBUG=-all
export LANG=C.UTF-8
unset WAYLAND_DISPLAY

started=$(date +%s%N)
since() { echo "$((($(date +%s%N) - $1) / 1000000)) ms"; }
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Wine's background processes outlive the program that started them and keep its output: every
# run writes to a file, never to the pipe ctest reads.
wine_to() {
  local out=$1
  shift
  timeout 300 wine "$@" </dev/null >"$out" 2>&1
}
# NSIS returns before its work is done, and its uninstaller starts a copy of itself and ends:
# the prefix's server ends only after every process of it has.
settle() {
  timeout 120 wineserver -w || {
    fail "Wine's processes still run after 120 s"
    wineserver -k || true
  }
}
trap 'wineserver -k 2>/dev/null || true' EXIT
# Runs an installer or uninstaller with /S, waits for every process of it and fails on a
# non-zero exit: run_silently WHAT LOG PROGRAM
run_silently() {
  local what=$1 log=$2 program=$3 started status=0
  echo "== Silent $what"
  started=$(date +%s%N)
  wine_to "$log" "$program" /S || status=$?
  settle
  echo "ended with $status, everything done in $(since "$started")"
  [ "$status" -eq 0 ] || fail "the silent $what ended with $status: $(cat "$log")"
}

rm -rf "$work"
mkdir -p "$work"
drive_c=$WINEPREFIX/drive_c
# C:\a\b as a path on this machine.
unix_path() {
  local path=${1//\\//}
  echo "$drive_c/${path#C:/}"
}
# The files of drive C and the registry's keys (HKLM, then HKCU), one a line, sorted.
snapshot() {
  (cd "$drive_c" && find . -mindepth 1 | LC_ALL=C sort) >"$work/$1.files"
  for hive in HKLM:system.reg HKCU:user.reg; do
    awk -v root="${hive%%:*}" '/^\[/ {
      sub(/\] [0-9]+$/, ""); gsub(/\\\\/, "\\"); print root "\\" substr($0, 2) }' "$WINEPREFIX/${hive#*:}"
  done | LC_ALL=C sort >"$work/$1.keys"
}

echo "Installer $installer: $(stat -c %s "$installer") bytes"

step=$(date +%s%N)
wine_to "$work/prefix.log" cmd /c exit || true
settle
timeout 60 wine cmd /c 'echo %ProgramFiles%&echo %ProgramData%&echo %LOCALAPPDATA%' </dev/null \
  >"$work/folders.log" 2>/dev/null || true
settle
readarray -t folders < <(tr -d '\r' <"$work/folders.log")
if [ ${#folders[@]} -lt 3 ]; then
  fail "Wine did not name its folders: $(cat "$work/prefix.log" "$work/folders.log")"
  exit 1
fi
program_files=${folders[0]} program_data=${folders[1]} local_app_data=${folders[2]}
echo "Wine prefix made in $(since "$step"): $WINEPREFIX"

# Wine has no WebView2 runtime, so the silent install meets the missing runtime.
runtime_key='HKLM\SOFTWARE\WOW6432Node\Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}'
if wine_to "$work/runtime.log" reg query "$runtime_key" /v pv; then
  fail "the fresh prefix has a WebView2 runtime registered: $(tr -d '\r' <"$work/runtime.log")"
fi
settle
snapshot before

run_silently install "$work/install.log" "$installer"
snapshot installed

install_dir_win="$program_files\\$name"
install_dir=$(unix_path "$install_dir_win")
shortcut=$(unix_path "$program_data\\Microsoft\\Windows\\Start Menu\\Programs\\$name.lnk")
installed_files=$(ls -A "$install_dir" 2>/dev/null | LC_ALL=C sort | xargs || true)
echo "in $install_dir_win: $installed_files"
[ "$installed_files" = "Uninstall.exe WebView2Loader.dll orvexa.exe" ] ||
  fail "the install folder holds '$installed_files'"
for file in orvexa.exe WebView2Loader.dll; do
  cmp -s "$stage/$file" "$install_dir/$file" || fail "the installed $file is not $stage/$file"
done
[ -f "$shortcut" ] || fail "no Start-menu entry $shortcut"
# Nothing else on the disk: only the folder, its files and the shortcut are new.
others=$(LC_ALL=C comm -13 "$work/before.files" "$work/installed.files" |
  grep -v -F -e "./${install_dir#"$drive_c"/}" -e "./${shortcut#"$drive_c"/}" || true)
[ -z "$others" ] || fail "the install also wrote: $others"

echo "== Uninstall entry"
uninstall_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$name"
wine_to "$work/key.log" reg query "$uninstall_key" || fail "no key $uninstall_key"
declare -A found=()
while IFS= read -r line; do
  if [[ ${line%$'\r'} =~ ^\ {4}([^ ]+)\ {4}(REG_[A-Z_]+)\ {4}(.*)$ ]]; then
    found[${BASH_REMATCH[1]}]="${BASH_REMATCH[2]} ${BASH_REMATCH[3]}"
    echo "${BASH_REMATCH[1]} = ${BASH_REMATCH[2]} ${BASH_REMATCH[3]}"
  fi
done <"$work/key.log"
declare -A wanted=(
  [DisplayName]="REG_SZ $name"
  [DisplayVersion]="REG_SZ $version"
  [Publisher]="REG_SZ $publisher"
  [DisplayIcon]="REG_SZ $install_dir_win\\orvexa.exe,0"
  [UninstallString]="REG_SZ \"$install_dir_win\\Uninstall.exe\""
  [QuietUninstallString]="REG_SZ \"$install_dir_win\\Uninstall.exe\" /S"
  [InstallLocation]="REG_SZ $install_dir_win"
  [NoModify]="REG_DWORD 0x1"
  [NoRepair]="REG_DWORD 0x1"
)
for value in "${!wanted[@]}"; do
  [ "${found[$value]-}" = "${wanted[$value]}" ] ||
    fail "$value is '${found[$value]-(missing)}', not '${wanted[$value]}'"
done
# The size in KiB of what was installed, give or take rounding.
bytes=$(cat "$install_dir"/* 2>/dev/null | wc -c)
if [[ ${found[EstimatedSize]-} =~ ^REG_DWORD\ 0x([0-9a-f]+)$ ]]; then
  estimated=$((16#${BASH_REMATCH[1]}))
  ((estimated >= bytes / 1024 - 1 && estimated <= bytes / 1024 + 1)) ||
    fail "EstimatedSize is $estimated KiB for $bytes bytes"
else
  fail "EstimatedSize is '${found[EstimatedSize]-(missing)}', not a DWORD"
fi
# The project has no web address, so no URLInfoAbout; and nothing else.
for value in "${!found[@]}"; do
  [ -n "${wanted[$value]-}" ] || [ "$value" = EstimatedSize ] || fail "unexpected value $value"
done
# 64-bit Windows lists 64-bit programs from the 64-bit view.
if wine_to "$work/key32.log" reg query "$uninstall_key" /reg:32; then
  fail "the uninstall entry is in the 32-bit registry view"
fi

echo "== Installed program"
# The resource tests read the orvexa.exe beside them: this one is the installed program.
cp "$tests/resources_tests.exe" "$install_dir/"
wine_to "$work/resources.log" "$install_dir/resources_tests.exe" --gtest_filter='OrvexaExeResources.*' ||
  fail "the installed orvexa.exe's resources: $(grep -E 'Failure|Expected|Which is|FAILED' "$work/resources.log")"
rm -f "$install_dir/resources_tests.exe"
echo "version block, icon, manifest, PE header: $(grep -E '^\[  (PASSED|FAILED)' "$work/resources.log" | xargs)"
# Without a runtime the program gets as far as asking the loader beside it for one, tells the
# user in a box and stops: it needs nothing more beside it. The program test runs the orvexa.exe
# beside it: this one is the installed program.
cp "$tests/program_win_tests.exe" "$install_dir/"
wine_to "$work/program.log" "$install_dir/program_win_tests.exe" ||
  fail "the installed program did not reach the WebView2 loader: $(grep -E 'Failure|Expected|Which is|FAILED|Failed to setup' "$work/program.log")"
rm -f "$install_dir/program_win_tests.exe"
echo "orvexa.exe without a runtime, its box and its stop: $(grep -E '^\[  (PASSED|FAILED)' "$work/program.log" | xargs)"
ORVEXA_PRODUCT_NAME=$name wine_to "$work/shortcut.log" "$tests/installer_win_tests.exe" \
  --gtest_filter='InstalledShortcut.*' ||
  fail "the Start-menu entry: $(grep -E 'Failure|Expected|Which is|FAILED' "$work/shortcut.log")"
echo "Start-menu entry: $(grep -E '^\[  (PASSED|FAILED)' "$work/shortcut.log" | xargs)"
settle

# What the engine keeps for the user; the uninstaller must leave it.
user_data=$(unix_path "$local_app_data\\com.orvexa.app")
mkdir -p "$user_data/EBWebView"
echo '{}' >"$user_data/EBWebView/Local State"

run_silently uninstall "$work/uninstall.log" "$install_dir/Uninstall.exe"
snapshot uninstalled
[ ! -e "$install_dir" ] || fail "$install_dir_win is still there: $(ls -A "$install_dir" | xargs)"
[ ! -e "$shortcut" ] || fail "the Start-menu entry is still there"
if wine_to "$work/key-after.log" reg query "$uninstall_key"; then
  fail "the uninstall entry is still there"
fi
[ -f "$user_data/EBWebView/Local State" ] || fail "the uninstall removed the user's $user_data"

# Every file and key that was not there before the install. A file the system removes at the
# next restart is reported, not failed: NSIS's uninstaller runs from a copy in %TEMP%, which
# cannot remove itself.
pending=$(grep -F '"PendingFileRenameOperations"' "$WINEPREFIX/system.reg" || true)
left=0
while IFS= read -r path; do
  [ -n "$path" ] || continue
  case "$path" in "./${user_data#"$drive_c"/}"*) continue ;; esac
  left=$((left + 1))
  windows_path="C:\\${path#./}"
  windows_path=${windows_path//\//\\}
  if grep -q -i -F "${windows_path//\\/\\\\}\\0" <<<"$pending"; then
    echo "left behind until the next restart: $windows_path"
  else
    fail "left behind: $windows_path"
  fi
done < <(LC_ALL=C comm -13 "$work/before.files" "$work/uninstalled.files")
while IFS= read -r path; do
  [ -n "$path" ] || continue
  fail "the uninstall removed $path, which was there before the install"
done < <(LC_ALL=C comm -23 "$work/before.files" "$work/uninstalled.files")
while IFS= read -r key; do
  [ -n "$key" ] || continue
  left=$((left + 1))
  if grep -q -i -F "$name" <<<"$key"; then
    fail "key left behind: $key"
  else
    echo "key new since before the install, Wine's own: $key"
  fi
done < <(LC_ALL=C comm -13 "$work/before.keys" "$work/uninstalled.keys")
[ "$left" -gt 0 ] || echo "nothing left behind"

echo "== The question about the WebView2 runtime"
ORVEXA_PRODUCT_NAME=$name ORVEXA_INSTALLER="Z:${installer//\//\\}" \
  wine_to "$work/prompt.log" "$tests/installer_win_tests.exe" --gtest_filter='*InstallerPrompt*' ||
  fail "the question: $(grep -E 'Failure|Expected|Which is|asked|FAILED' "$work/prompt.log")"
grep -E '^\[ +(OK|FAILED) +\] ' "$work/prompt.log" | sed 's/^\[ *\([A-Z]*\) *\] /\1 /' | sort -u
settle

echo "Done in $(since "$started")"
if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed; the prefix and logs stay in $work"
  exit 1
fi
rm -rf "$work"
