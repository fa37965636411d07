# A plane's normal decides which of its sides the viewer sees: its front
# material when the normal points at the viewer, its back material when
# it points away, and nothing above or below a plane seen edge on.
wanted="green blue grey grey"
names="facing away above-flat below-flat"
if [ "$mode" = headless ]; then
  app=$(own normals.yobj)
  export WYM_HEADLESS_SHOTS="$out/shots"
  mkdir -p "$WYM_HEADLESS_SHOTS"
  WYM_TIMEOUT_MS=2500 "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
  got=$?
  [ "$got" -eq 124 ] || fail "exit status $got, expected 124 (nobody presses q)"
  from_shot() { shot_colours "$WYM_HEADLESS_SHOTS/Normals.ppm" "$1" "$2"; }
  reader=from_shot
  wrong=$(places_show "$out/normals.txt")
  [ -z "$wrong" ] || fail "$wrong"
else
  start_player normals.yobj
  shown "Normals"
  wait_colour "Normals" 3 3 "96 96 96"
  for _ in $(seq 100); do grep -q places "$out/normals.txt" 2>/dev/null && break; sleep 0.1; done
  from_window() { probe window "Normals" "$1" "$2" | sed -n 2p; }
  reader=from_window
  wrong=$(places_show "$out/normals.txt")
  [ -z "$wrong" ] || fail "$wrong"
  input key "Normals" q
  finish 0
fi
