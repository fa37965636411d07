# A plane's x_size and y_size and a sphere's r in world units: the points
# just inside their edges show the surface's colour, those just outside
# the background.
wanted="green grey green grey red grey red grey"
names="plane-left beyond-left plane-top beyond-top ball-right beyond-right ball-top beyond-top"
if [ "$mode" = headless ]; then
  app=$(own sizes.yobj)
  export WYM_HEADLESS_SHOTS="$out/shots"
  mkdir -p "$WYM_HEADLESS_SHOTS"
  WYM_TIMEOUT_MS=2500 "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
  got=$?
  [ "$got" -eq 124 ] || fail "exit status $got, expected 124 (nobody presses q)"
  from_shot() { shot_colours "$WYM_HEADLESS_SHOTS/Sizes.ppm" "$1" "$2"; }
  reader=from_shot
  wrong=$(places_show "$out/sizes.txt")
  [ -z "$wrong" ] || fail "$wrong"
else
  start_player sizes.yobj
  shown "Sizes"
  wait_colour "Sizes" 3 3 "96 96 96"
  for _ in $(seq 100); do grep -q places "$out/sizes.txt" 2>/dev/null && break; sleep 0.1; done
  from_window() { probe window "Sizes" "$1" "$2" | sed -n 2p; }
  reader=from_window
  wrong=$(places_show "$out/sizes.txt")
  [ -z "$wrong" ] || fail "$wrong"
  input key "Sizes" q
  finish 0
fi
