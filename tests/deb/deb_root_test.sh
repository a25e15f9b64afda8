#!/usr/bin/env bash
# Installs the Debian package into a fresh Debian 12 root (debootstrap, minbase), starts the
# installed program there as an ordinary user on a virtual display of the test machine until
# its page has asked for the interfaces, saves a screenshot, closes the window, then purges
# the package and checks that none of its files is left.
#   tests/deb/deb_root_test.sh [--prepare] BUILD
# Needs root (debootstrap, chroot, mounts), debootstrap, Xvfb, xdotool, ImageMagick's import.
set -euo pipefail
prepare_only=
if [ "${1:-}" = --prepare ]; then prepare_only=1; shift; fi
build=$(cd "$1" && pwd)
root=$build/debian-root
pristine=$build/debian-root.tar
close_window=$build/bin/orvexa-close-window
started=$(date +%s)
step() { echo "== $(( $(date +%s) - started )) s: $*"; }
fail() { echo "FAILED: $*" >&2; exit 1; }

mounts=()
cleanup() {
  set +e
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount -l "${mounts[i]}"; done
}
trap cleanup EXIT

# A fresh root: made once with debootstrap (ahead of time with --prepare, which `make test` runs
# while it compiles), kept as a tarball for later runs, unpacked anew. The lock lets a test wait
# for a --prepare still at work.
make_pristine() {
  local fresh=$build/debian-root-fresh
  rm -rf "$fresh"
  step "debootstrap bookworm (minbase)"
  debootstrap --variant=minbase bookworm "$fresh" >"$build/debootstrap.log" 2>&1 ||
    { tail -n 20 "$build/debootstrap.log"; fail "debootstrap"; }
  # The same package sources as this machine, so that the libraries match the build's.
  [ -f /etc/apt/sources.list.d/debian.sources ] &&
    cp /etc/apt/sources.list.d/debian.sources "$fresh/etc/apt/sources.list.d/" &&
    rm -f "$fresh/etc/apt/sources.list"
  # The web engine and the package's recommended packages, downloaded into apt's cache of the
  # root but not installed: the install below still resolves everything from the package's own
  # fields, and fetches whatever this list misses.
  step "apt-get download of the web engine into the root's cache"
  cp /etc/resolv.conf "$fresh/etc/resolv.conf"
  # A throwaway root: dpkg need not sync every file it unpacks.
  echo force-unsafe-io >"$fresh/etc/dpkg/dpkg.cfg.d/unsafe-io"
  local in_fresh=(chroot "$fresh" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8
                  DEBIAN_FRONTEND=noninteractive)
  { "${in_fresh[@]}" apt-get "${apt_options[@]}" update &&
    "${in_fresh[@]}" apt-get "${apt_options[@]}" install --download-only -y \
      --no-install-recommends libwebkit2gtk-4.1-0 xdg-utils fonts-wqy-microhei; } \
    >"$build/debian-root-download.log" 2>&1 ||
    { tail -n 20 "$build/debian-root-download.log"; fail "apt-get download in the root"; }
  tar -C "$fresh" -cf "$pristine.part" . && mv "$pristine.part" "$pristine"
  rm -rf "$fresh"
}
apt_options=(-o Acquire::Check-Valid-Until=false -o Acquire::Check-Date=false)
exec 9>"$build/debian-root.lock"
flock 9
[ -f "$pristine" ] || make_pristine
flock -u 9
[ -z "$prepare_only" ] || exit 0

package=$(ls "$build"/orvexa_*_amd64.deb)
rm -rf "$root"
mkdir -p "$root" && tar -C "$root" -xf "$pristine"

for mount in proc sys dev dev/pts; do
  mount --bind "/$mount" "$root/$mount" && mounts+=("$root/$mount")
done
mount -t tmpfs tmpfs "$root/dev/shm" && mounts+=("$root/dev/shm")
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" && mounts+=("$root/tmp/.X11-unix")
cp /etc/resolv.conf "$root/etc/resolv.conf"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }

# What the package depends on, and what it recommends itself (the first of each choice); not
# what its dependencies recommend in turn (the web engine's media plugins and the like): the
# program must run with no more than that.
recommends=$(dpkg-deb -f "$package" Recommends | tr ',' '\n' | sed 's/|.*//; s/(.*)//; s/ //g')
step "apt-get install $(basename "$package"), what it depends on and what it recommends:" \
  $recommends
cp "$package" "$root/tmp/"
in_root apt-get "${apt_options[@]}" update >"$build/debian-root-apt.log" 2>&1 ||
  { tail -n 20 "$build/debian-root-apt.log"; fail "apt-get update in the root"; }
# shellcheck disable=SC2086 # one word per package
in_root env DEBIAN_FRONTEND=noninteractive apt-get "${apt_options[@]}" install -y \
  --no-install-recommends "/tmp/$(basename "$package")" $recommends \
  >>"$build/debian-root-apt.log" 2>&1 ||
  { tail -n 20 "$build/debian-root-apt.log"; fail "apt-get install of the package"; }
grep -E '^(Setting up|Unpacking) orvexa ' "$build/debian-root-apt.log" || true
[ -x "$root/usr/bin/orvexa" ] || fail "/usr/bin/orvexa is not installed"
[ -x "$root/usr/lib/orvexa/orvexa-ipconfig" ] || fail "the report stand-in is not installed"
[ ! -e "$root/usr/bin/orvexa-ipconfig" ] || fail "the report stand-in is on the search path"

step "the installed program, as an ordinary user, on a virtual display"
in_root useradd --create-home --shell /bin/sh orvexa-user
source "$(dirname "$0")/../../tools/virtual_display.sh"
start_virtual_display 90
log=$build/debian-root-run.log
chroot --userspec=orvexa-user:orvexa-user "$root" env -i PATH=/usr/bin:/bin \
  HOME=/home/orvexa-user USER=orvexa-user LANG=C.UTF-8 DISPLAY="$DISPLAY" orvexa >"$log" 2>&1 &
app=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Orvexa$' | head -n 1) ||
  { cat "$log"; fail "no window titled Orvexa within 60 s"; }
for _ in $(seq 300); do grep -q '^IPv4 Address: ' "$log" && break; sleep 0.1; done
grep -q '^IPv4 Address: ' "$log" || { cat "$log"; fail "the page never got the interfaces"; }
sleep 1.5
import -window "$window" "$build/debian-root-screenshot.png"
echo "screenshot: $build/debian-root-screenshot.png"
# The first card's accent bar runs down its left edge in the page's primary blue (#409EFF).
accent=$(convert "$build/debian-root-screenshot.png" -crop 3x150+20+70 -format %c histogram:info: |
  awk '/#409EFF/ { print $1 + 0 }')
[ "${accent:-0}" -ge 400 ] || fail "no interface card in the screenshot (accent pixels: ${accent:-0} of 450)"
echo "the first interface card is on screen (accent pixels: $accent of 450)"
"$close_window" "$window"
status=0
wait "$app" || status=$?
app=
[ "$status" = 0 ] || { cat "$log"; fail "the program exited with status $status"; }
echo "the installed program showed its window and exited with status 0"

step "apt-get purge orvexa"
in_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y orvexa >>"$build/debian-root-apt.log" 2>&1 ||
  fail "apt-get purge"
in_root dpkg-query -W -f='${Status}\n' orvexa 2>/dev/null | grep -q 'installed' &&
  fail "dpkg still lists orvexa as installed"
left=()
while read -r path; do
  path=${path#./}
  case "$path" in
    usr/ | usr/bin/ | usr/lib/ | usr/share/ | usr/share/applications/ | usr/share/doc/ | \
      usr/share/icons/ | usr/share/metainfo/) continue ;;  # shared with other packages
    usr/share/icons/hicolor/*/ | usr/share/icons/hicolor/) continue ;;
  esac
  [ -e "$root/$path" ] && left+=("/$path")
done < <(dpkg-deb --fsys-tarfile "$package" | tar -t)
[ ${#left[@]} -eq 0 ] || fail "left behind after purge: ${left[*]}"
echo "after purge no file or folder of the package is left"
step "done"
