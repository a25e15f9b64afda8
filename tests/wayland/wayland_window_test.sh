#!/bin/bash
# The real program on a Wayland compositor with no X server: sway's headless backend with its
# software renderer: light at output scale 1, dark at scale 2. For each: the window's app id is
# the application id, its content is 500 x 650 logical pixels, the cards are drawn in the
# scheme's colours (read back with grim), and closing it through the compositor ends the program
# with 0 and nothing on standard error.
# sway refuses to run as root, so as root the test runs itself again as nobody.
#   wayland_window_test.sh ORVEXA SCREENSHOT_FOLDER
set -u
program=$1 shots=$2
here=$(cd "$(dirname "$0")" && pwd)

if [ "$(id -u)" -eq 0 ]; then
  as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/nonexistent)
  "${as_nobody[@]}" test -x "$program" -a -r "$here/wayland_window_test.sh" ||
    { echo "SKIP: nobody cannot reach $program or this script"; exit 77; }
  mkdir -p "$shots" && chmod 1777 "$shots"
  exec "${as_nobody[@]}" "$here/wayland_window_test.sh" "$program" "$shots"
fi

fail() { echo "FAIL: $*"; exit 1; }

# How many pixels of `colour` the window's content holds in the screenshot.
count_pixels() {
  local shot=$1 colour=$2 x=$3 y=$4 scale=$5
  convert "$shot" -crop $((500 * scale))x$((650 * scale))+$((x * scale))+$((y * scale)) +repage \
    -fill black +opaque "$colour" -fill white -opaque "$colour" -format '%[fx:round(mean*w*h)]' info:
}

# How many light pixels (above half intensity) the four 8 x 8 corners of the window's content hold.
corner_light_pixels() {
  local shot=$1 x=$2 y=$3 scale=$4 total=0 corner
  local side=$((8 * scale)) width=$((500 * scale)) height=$((650 * scale))
  for corner in "0 0" "$((width - side)) 0" "0 $((height - side))" \
                "$((width - side)) $((height - side))"; do
    read -r cx cy <<<"$corner"
    total=$((total + $(convert "$shot" -crop "${side}x${side}+$((x * scale + cx))+$((y * scale + cy))" \
      +repage -colorspace gray -threshold 50% -format '%[fx:round(mean*w*h)]' info:)))
  done
  echo "$total"
}

sway="" runtime=""
stop_compositor() {
  [ -z "$sway" ] || { kill "$sway" 2>/dev/null; wait "$sway" 2>/dev/null; }
  [ -z "$runtime" ] || rm -rf "$runtime"
  sway="" runtime=""
}
trap stop_compositor EXIT

# One run: the output scale, the colour scheme, and the panel's and the cards' colours in it.
run_at_scale() {
  local scale=$1 scheme=$2 panel=$3 card=$4 theme=Adwaita
  [ "$scheme" = light ] || theme=Adwaita:$scheme
  runtime=$(mktemp -d)
  chmod 700 "$runtime"
  export XDG_RUNTIME_DIR=$runtime
  # The output is 1280 x 1024 logical pixels at either scale.
  cat >"$XDG_RUNTIME_DIR/config" <<CONFIG
xwayland disable
output HEADLESS-1 resolution $((1280 * scale))x$((1024 * scale)) scale $scale
CONFIG
  env -u DISPLAY -u WAYLAND_DISPLAY -u SWAYSOCK WLR_BACKENDS=headless WLR_RENDERER=pixman \
    WLR_LIBINPUT_NO_DEVICES=1 sway -c "$XDG_RUNTIME_DIR/config" >"$XDG_RUNTIME_DIR/sway.log" 2>&1 &
  sway=$!
  export SWAYSOCK=""
  for _ in $(seq 100); do
    SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null | head -n 1)
    [ -n "$SWAYSOCK" ] && [ -e "$XDG_RUNTIME_DIR/wayland-1" ] && break
    sleep 0.1
  done
  [ -n "$SWAYSOCK" ] || { cat "$XDG_RUNTIME_DIR/sway.log"; fail "sway did not start"; }
  export WAYLAND_DISPLAY=wayland-1

  env -u DISPLAY GTK_THEME="$theme" XDG_DATA_HOME="$XDG_RUNTIME_DIR" \
    XDG_CACHE_HOME="$XDG_RUNTIME_DIR" "$program" >/dev/null 2>"$XDG_RUNTIME_DIR/error" &
  local pid=$!

  # The window as the compositor sees it: "app_id x y width height" of its content.
  local window="" shot="$shots/wayland-scale-$scale-$scheme.png" cards=0 rest=0
  for _ in $(seq 60); do
    sleep 0.5
    window=$(swaymsg -t get_tree | /usr/bin/python3 "$here/window_in_tree.py" "$pid")
    [ -n "$window" ] || continue
    read -r _ x y _ _ <<<"$window"
    grim "$shot" || continue
    # The cards stand on the panel; a window not yet painted is all white, the page before its
    # cards all panel but for the buttons.
    cards=$(count_pixels "$shot" "$card" "$x" "$y" "$scale")
    rest=$(count_pixels "$shot" "$panel" "$x" "$y" "$scale")
    [ "$cards" -ge $((50000 * scale * scale)) ] && [ "$rest" -ge $((150000 * scale * scale)) ] && break
  done
  [ -n "$window" ] || { cat "$XDG_RUNTIME_DIR/error"; fail "no window at scale $scale"; }
  read -r app_id x y width height <<<"$window"
  echo "scale $scale: app id $app_id, content ${width}x$height at $x,$y;" \
    "$cards pixels of the cards' $card, $rest of the panel's $panel"
  [ "$app_id" = com.orvexa.app ] || fail "app id $app_id at scale $scale"
  [ "$width" -eq 500 ] && [ "$height" -eq 650 ] || fail "content ${width}x$height at scale $scale"
  [ "$cards" -ge $((50000 * scale * scale)) ] && [ "$rest" -ge $((150000 * scale * scale)) ] ||
    fail "no cards drawn at scale $scale (see $shot)"
  # Outside the panel's rounded corners the web view's own background shows: the panel's colour.
  if [ "$scheme" = dark ]; then
    local light
    light=$(corner_light_pixels "$shot" "$x" "$y" "$scale")
    [ "$light" -eq 0 ] || fail "$light light pixels in the corners of the dark window (see $shot)"
  fi

  swaymsg "[pid=$pid] kill" >/dev/null
  local status=0
  timeout 15 tail --pid="$pid" -f /dev/null || fail "the program did not end at scale $scale"
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || { cat "$XDG_RUNTIME_DIR/error"; fail "status $status at scale $scale"; }
  [ ! -s "$XDG_RUNTIME_DIR/error" ] || { cat "$XDG_RUNTIME_DIR/error"; fail "standard error"; }
  stop_compositor
}

run_at_scale 1 light "rgb(246,246,246)" "rgb(255,255,255)"
run_at_scale 2 dark "rgb(47,47,47)" "rgb(58,58,58)"
echo "screenshots: $shots"
