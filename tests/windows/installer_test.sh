#!/bin/bash
# The Windows installer under Wine, in a Wine prefix of its own made fresh each run: a silent
# install and everything it puts in place, the installed program, installs over running copies of
# it and over files a process holds, an upgrade into another folder, silent uninstalls (one over a
# running copy) and what is left after them, then the installer's question about the runtime and
# its first page in each of its languages, and in regions' languages that it reads in one of them.
#   tests/windows/installer_test.sh INSTALLER STAGE_DIR TESTS_DIR RUNTIME_SIM_DIR WORK_DIR NAME
#                                   VERSION PUBLISHER
# STAGE_DIR holds the files the installer packed, TESTS_DIR the Windows test programs
# (resources_tests.exe, installer_win_tests.exe), RUNTIME_SIM_DIR the simulated WebView2 loader;
# WORK_DIR is emptied for the prefix and the logs, and keeps the images of the first page.
set -euo pipefail
if [ $# -ne 8 ]; then
  sed -n 7,8p "$0" >&2
  exit 2
fi
installer=$1 stage=$2 tests=$3 runtime_sim=$4 work=$5 name=$6 version=$7 publisher=$8
# The language catalogs hold the installer's own texts, which the checks expect.
catalogs=$(cd "$(dirname "$0")/../../catalogs" && pwd)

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
# Runs an installer or uninstaller with /S (and more arguments), waits for every process of it
# and fails on a non-zero exit: run_silently WHAT LOG PROGRAM [ARGUMENT...]
run_silently() {
  local what=$1 log=$2 program=$3 started status=0
  shift 3
  echo "== Silent $what"
  started=$(date +%s%N)
  wine_to "$log" "$program" /S "$@" || status=$?
  settle
  echo "ended with $status, everything done in $(since "$started")"
  [ "$status" -eq 0 ] || fail "the silent $what ended with $status: $(cat "$log")"
}

rm -rf "$work"
mkdir -p "$work/images"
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

# The Windows test programs' checks, with the installer's and the simulated loader's names, and
# what else is given: win_tests WHAT LOG FILTER [VARIABLE=VALUE...]
export ORVEXA_PRODUCT_NAME=$name ORVEXA_INSTALLER="Z:${installer//\//\\}"
export ORVEXA_RUNTIME_SIM_LOADER="Z:${runtime_sim//\//\\}\\WebView2Loader.dll"
export ORVEXA_CATALOGS="Z:${catalogs//\//\\}"
win_tests() {
  local what=$1 log=$2 filter=$3 started
  shift 3
  echo "== $what"
  started=$(date +%s%N)
  env "$@" timeout 300 wine "$tests/installer_win_tests.exe" --gtest_filter="$filter" </dev/null \
    >"$log" 2>&1 || fail "$what: $(grep -E 'Failure|Expected|Which is|asked|FAILED' "$log")"
  grep -E '^\[ +(OK|FAILED) +\] ' "$log" | sed 's/^\[ *\([A-Z]*\) *\] /\1 /' | sort -u
  settle
  echo "done in $(since "$started")"
}

install_dir_win="$program_files\\$name"
shortcut=$(unix_path "$program_data\\Microsoft\\Windows\\Start Menu\\Programs\\$name.lnk")
user_data=$(unix_path "$local_app_data\\com.orvexa.app")
# A path of this machine under drive C as the snapshots list it (./a/b).
relative() { echo "./${1#"$drive_c"/}"; }

# Whether the system removes the file (./a/b under drive C) at the next restart, or was to at a
# restart since: Wine's restart (a new server) removes the files and can leave their folder.
pending_removal() {
  local windows_path="C:\\${1#./}"
  windows_path=${windows_path//\//\\}
  if grep -F '"PendingFileRenameOperations"' "$WINEPREFIX/system.reg" |
    grep -q -i -F "${windows_path//\\/\\\\}\\0"; then
    echo "$1" >>"$work/pending"
    return 0
  fi
  grep -q -x -F "$1" "$work/pending" 2>/dev/null
}

# What an install leaves, after every install: the program's files in INSTALL_DIR_WIN as packed,
# one Start-menu entry and one uninstall entry, and nothing else new on the disk but, once the
# program has shown its window, its data for the user: check_installed STEP INSTALL_DIR_WIN
user_data_made=no
check_installed() {
  local step=$1 dir_win=$2 dir files path entries
  dir=$(unix_path "$dir_win")
  snapshot "$step"
  files=$(ls -A "$dir" 2>/dev/null | LC_ALL=C sort | xargs || true)
  echo "in $dir_win: $files"
  [ "$files" = "Uninstall.exe WebView2Loader.dll orvexa.exe" ] ||
    fail "after the $step, the install folder holds '$files'"
  for file in orvexa.exe WebView2Loader.dll; do
    cmp -s "$stage/$file" "$dir/$file" || fail "after the $step, $file is not $stage/$file"
  done
  [ -f "$shortcut" ] || fail "after the $step, no Start-menu entry $shortcut"
  # Nothing else on the disk: only the folder, its files and the shortcut are new, besides the
  # user's data and what an earlier uninstall left for the next restart.
  while IFS= read -r path; do
    case "$path" in
      "$(relative "$dir")"* | "$(relative "$shortcut")") ;;
      "$(relative "$user_data")"*) [ "$user_data_made" = yes ] || fail "the $step wrote $path" ;;
      *) pending_removal "$path" || fail "the $step also wrote $path" ;;
    esac
  done < <(LC_ALL=C comm -13 "$work/before.files" "$work/$step.files")
  # Start-menu entries for the program anywhere (the common and every user's menu), and entries
  # in the list of installed programs in either registry view, whatever their key's name.
  entries=$(grep -c -i -F "/$name.lnk" "$work/$step.files" || true)
  [ "$entries" = 1 ] || fail "after the $step, $entries Start-menu entries named $name"
  entries=$(cat "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" |
    grep -c -x -F "\"DisplayName\"=\"$name\"" || true)
  [ "$entries" = 1 ] || fail "after the $step, $entries entries named $name in the registry"
  entries=$(LC_ALL=C comm -13 "$work/before.keys" "$work/$step.keys" |
    grep -i -E '\\Uninstall\\[^\\]+$' | xargs -d '\n' || true)
  [ "$entries" = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$name" ] ||
    fail "after the $step, the new uninstall keys are '$entries'"
}

# The entry in the list of installed programs, value by value: check_entry INSTALL_DIR_WIN
uninstall_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$name"
check_entry() {
  local dir_win=$1 dir bytes estimated line value
  dir=$(unix_path "$dir_win")
  echo "== Uninstall entry"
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
    [DisplayIcon]="REG_SZ $dir_win\\orvexa.exe,0"
    [UninstallString]="REG_SZ \"$dir_win\\Uninstall.exe\" _?=$dir_win"
    [QuietUninstallString]="REG_SZ \"$dir_win\\Uninstall.exe\" /S _?=$dir_win"
    [InstallLocation]="REG_SZ $dir_win"
    [NoModify]="REG_DWORD 0x1"
    [NoRepair]="REG_DWORD 0x1"
  )
  for value in "${!wanted[@]}"; do
    [ "${found[$value]-}" = "${wanted[$value]}" ] ||
      fail "$value is '${found[$value]-(missing)}', not '${wanted[$value]}'"
  done
  # The size in KiB of what was installed, give or take rounding.
  bytes=$(cat "$dir"/* 2>/dev/null | wc -c)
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
}

# What an uninstall leaves: nothing of the install but the user's data (made here beforehand,
# as the engine makes it), and every file and key that was there before: check_uninstalled STEP
# INSTALL_DIR_WIN
check_uninstalled() {
  local step=$1 dir_win=$2 dir left=0 path key
  dir=$(unix_path "$dir_win")
  snapshot "$step"
  [ ! -e "$dir" ] || fail "$dir_win is still there: $(ls -A "$dir" | xargs)"
  [ ! -e "$shortcut" ] || fail "the Start-menu entry is still there"
  if wine_to "$work/key-after.log" reg query "$uninstall_key"; then
    fail "the uninstall entry is still there"
  fi
  [ -f "$user_data/EBWebView/Local State" ] || fail "the uninstall removed the user's $user_data"
  # A file the system removes at the next restart is reported, not failed: NSIS's uninstaller
  # runs from a copy in %TEMP%, which cannot remove itself.
  while IFS= read -r path; do
    [ -n "$path" ] || continue
    case "$path" in "$(relative "$user_data")"*) continue ;; esac
    left=$((left + 1))
    if pending_removal "$path"; then
      echo "left behind until the next restart: $path"
    else
      fail "left behind: $path"
    fi
  done < <(LC_ALL=C comm -13 "$work/before.files" "$work/$step.files")
  while IFS= read -r path; do
    [ -n "$path" ] || continue
    fail "the uninstall removed $path, which was there before the install"
  done < <(LC_ALL=C comm -23 "$work/before.files" "$work/$step.files")
  while IFS= read -r key; do
    [ -n "$key" ] || continue
    left=$((left + 1))
    if grep -q -i -F "$name" <<<"$key"; then
      fail "key left behind: $key"
    else
      echo "key new since before the install, Wine's own: $key"
    fi
  done < <(LC_ALL=C comm -13 "$work/before.keys" "$work/$step.keys")
  [ "$left" -gt 0 ] || echo "nothing left behind"
}

run_silently install "$work/install.log" "$installer"
check_installed install "$install_dir_win"
check_entry "$install_dir_win"
install_dir=$(unix_path "$install_dir_win")

echo "== Installed program"
# The resource tests read the orvexa.exe beside them: this one is the installed program.
cp "$tests/resources_tests.exe" "$install_dir/"
wine_to "$work/resources.log" "$install_dir/resources_tests.exe" --gtest_filter='OrvexaExeResources.*' ||
  fail "the installed orvexa.exe's resources: $(grep -E 'Failure|Expected|Which is|FAILED' "$work/resources.log")"
rm -f "$install_dir/resources_tests.exe"
echo "version block, icon, manifest, PE header: $(grep -E '^\[  (PASSED|FAILED)' "$work/resources.log" | xargs)"
# Without a runtime the program gets as far as asking the loader beside it for one, tells the
# user in a box and stops: it needs nothing more beside it. The program test runs the orvexa.exe
# beside it: this one is the installed program, on this prefix's English Wine.
cp "$tests/program_win_tests.exe" "$install_dir/"
ORVEXA_TEST_UI_LANGUAGE=en wine_to "$work/program.log" "$install_dir/program_win_tests.exe" ||
  fail "the installed program did not reach the WebView2 loader: $(grep -E 'Failure|Expected|Which is|FAILED|Failed to setup' "$work/program.log")"
rm -f "$install_dir/program_win_tests.exe"
echo "orvexa.exe without a runtime, its box and its stop: $(grep -E '^\[  (PASSED|FAILED)' "$work/program.log" | xargs)"
wine_to "$work/shortcut.log" "$tests/installer_win_tests.exe" --gtest_filter='InstalledShortcut.*' ||
  fail "the Start-menu entry: $(grep -E 'Failure|Expected|Which is|FAILED' "$work/shortcut.log")"
echo "Start-menu entry: $(grep -E '^\[  (PASSED|FAILED)' "$work/shortcut.log" | xargs)"
settle

# The installed program with its window open (the simulated loader in place of the installed
# one) and with its box about the missing runtime: the silent install closes each and puts the
# real loader back.
win_tests "Silent installs over a running program" "$work/running.log" \
  'Copies/RunningProgram.*/WindowInstall:Copies/RunningProgram.*/FailureBoxInstall'
user_data_made=yes
check_installed "reinstall over running copies" "$install_dir_win"

# The installed loader held by a process that does not close: a silent install stops, an
# interactive one asks until it is free.
win_tests "Installs over held files" "$work/held.log" 'HeldProgramFiles.*'
check_installed "reinstall over held files" "$install_dir_win"

# An upgrade into another folder moves the program: the last folder goes, and the entries name
# the new one.
moved_dir_win='C:\OrvexaElsewhere'
run_silently "install into another folder" "$work/moved.log" "$installer" "/D=$moved_dir_win"
[ ! -e "$install_dir" ] || fail "the last install's folder is still there: $(ls -A "$install_dir" | xargs)"
check_installed "install into another folder" "$moved_dir_win"
check_entry "$moved_dir_win"

# What the engine keeps for the user; the uninstaller must leave it.
mkdir -p "$user_data/EBWebView"
echo '{}' >"$user_data/EBWebView/Local State"

# As the uninstall entry's QuietUninstallString runs it.
run_silently uninstall "$work/uninstall.log" "$(unix_path "$moved_dir_win")/Uninstall.exe" \
  "_?=$moved_dir_win"
check_uninstalled uninstall "$moved_dir_win"

run_silently "install again" "$work/install-again.log" "$installer"
check_installed "install again" "$install_dir_win"
# The question about held files in Simplified Chinese. Wine takes the user's UI language from
# LC_ALL even where the C library has no such locale (with LANG alone it needs one).
chinese=(LC_ALL=zh_CN.UTF-8 ORVEXA_INSTALLER_LANGUAGE=SimpChinese)
win_tests "An install over held files in Simplified Chinese" "$work/held-zh.log" \
  'HeldProgramFiles.InstallAsks*' "${chinese[@]}"
check_installed "reinstall over held files in Simplified Chinese" "$install_dir_win"

# The uninstaller closes a running copy as the installer does.
win_tests "Silent uninstall of a running program" "$work/running-uninstall.log" \
  'Copies/RunningProgram.*/WindowUninstall'
check_uninstalled "uninstall of a running program" "$install_dir_win"

# The question about the runtime and the first page in each language, with the UI language Wine
# takes from LC_ALL: LOCALE INSTALLER_LANGUAGE [UI_LANGUAGE_ID]. A region without a language of
# its own gets the one of its language: Hong Kong's Chinese the traditional script, Portugal's
# Portuguese the Brazilian; Dutch, which the installer lacks, English.
languages=(
  "en_US.UTF-8 English" "zh_CN.UTF-8 SimpChinese" "zh_TW.UTF-8 TradChinese"
  "ja_JP.UTF-8 Japanese" "ko_KR.UTF-8 Korean" "de_DE.UTF-8 German" "fr_FR.UTF-8 French"
  "it_IT.UTF-8 Italian" "es_ES.UTF-8 Spanish" "pt_BR.UTF-8 PortugueseBR" "ru_RU.UTF-8 Russian"
  "tr_TR.UTF-8 Turkish" "zh_HK.UTF-8 TradChinese 0C04" "pt_PT.UTF-8 PortugueseBR 0816"
  "nl_NL.UTF-8 English 0413"
)
# In English, every registration of the runtime that asks or does not, and the answer Yes.
filter='*InstallerPrompt*:InstallerLanguage.*'
for case in "${languages[@]}"; do
  read -r locale language ui_language <<<"$case"
  win_tests "The question about the runtime and the first page under $locale" \
    "$work/first-page-$locale.log" "$filter" \
    LC_ALL="$locale" ORVEXA_INSTALLER_LANGUAGE="$language" \
    ORVEXA_INSTALLER_UI_LANGUAGE="${ui_language:-}" ORVEXA_INSTALLER_IMAGES="Z:${work//\//\\}\\images" \
    ORVEXA_INSTALLER_IMAGE_NAME="${locale%%.*}"
  filter='Registrations/InstallerPrompt.*/Nothing:InstallerLanguage.*'
done
for image in "$work"/images/*.bmp; do
  [ -e "$image" ] || { fail "no image of the first page"; continue; }
  convert "$image" "${image%.bmp}.png" && rm "$image"
done
echo "first page: $(ls "$work"/images | xargs) in $work/images"

echo "Done in $(since "$started")"
if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed; the prefix and logs stay in $work"
  exit 1
fi
# The images of the first page stay, to be looked at.
find "$work" -mindepth 1 -maxdepth 1 ! -name images -exec rm -rf {} +
