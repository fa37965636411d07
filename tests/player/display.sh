# Sourced by the player's test scripts: use_display <out folder> <mode>.
# The x11 form starts a private Xvfb (its pid in $xvfb, killed at exit) and
# skips the script (status 77) without one; the headless form runs without
# a display.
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
  else
    unset DISPLAY
    export WYM_HEADLESS=1
  fi
}
