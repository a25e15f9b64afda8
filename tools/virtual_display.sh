# Sourced by scripts that show a window without a display:
#   start_virtual_display FIRST_NUMBER
# starts Xvfb (1280 x 1024, 24 bits, no TCP) on the first free display number from FIRST_NUMBER,
# exports DISPLAY, sets `xvfb` to its process id and returns once the server answers.
start_virtual_display() {
  local number=$1
  while [ -e /tmp/.X11-unix/X$number ] || [ -e /tmp/.X$number-lock ]; do
    number=$((number + 1))
  done
  export DISPLAY=:$number
  Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
}

# Prints the window titled "Orvexa" that process PID shows, waiting up to 30 s for it; prints
# nothing when none came. The engine makes and drops windows of its own meanwhile, which can fail
# one search.
#   window=$(orvexa_window PID)
orvexa_window() {
  local window=""
  for _ in $(seq 60); do
    window=$(xdotool search --onlyvisible --pid "$1" --name '^Orvexa$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.5
  done
  echo "$window"
}
