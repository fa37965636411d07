# Sourced by the player's test scripts: use_display <out folder> <mode>.
# The x11 form starts a private Xvfb (its pid in $xvfb, killed at exit) and
# skips the script (status 77) without one; the headless form runs without
# a display. With WYM_TEST_WM=openbox the x11 form also starts that window
# manager on the server (its pid in $window_manager) and waits until it
# manages the screen, so placement, focus and stacking are its own.
use_display() {
  local out=$1 mode=$2
  if [ "$mode" = x11 ]; then
    command -v Xvfb >/dev/null || { echo "no Xvfb: skipped"; exit 77; }
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$out/display" >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null' EXIT
    for _ in $(seq 100); do [ -s "$out/display" ] && break; sleep 0.1; done
    [ -s "$out/display" ] || { echo "Xvfb did not start: skipped"; exit 77; }
    export DISPLAY=":$(tr -d '[:space:]' < "$out/display")"
    unset WYM_HEADLESS
    [ -n "${WYM_TEST_WM:-}" ] && start_window_manager "$out"
  else
    unset DISPLAY
    export WYM_HEADLESS=1
  fi
}

# start_window_manager <out folder>: runs $WYM_TEST_WM on $DISPLAY and waits
# until it has claimed the screen (the root window names its check window).
start_window_manager() {
  local out=$1
  # CI installs both (tools/setup.sh): there a missing one fails the case.
  local missing=77
  [ -n "${CI:-}" ] && missing=1
  command -v "$WYM_TEST_WM" >/dev/null || { echo "no $WYM_TEST_WM"; exit $missing; }
  command -v xprop >/dev/null || { echo "no xprop"; exit $missing; }
  "$WYM_TEST_WM" --sm-disable >"$out/window_manager.txt" 2>&1 &
  # It ends with its server, which the caller's exit kills.
  window_manager=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  echo "$WYM_TEST_WM did not start: skipped"; exit 77
}
