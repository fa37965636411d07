# Solid combination: an ObjectBool with BoolDiff shows its source minus
# its source1 in place of both: through the hole the post leaves, the
# background shows; the rest of the block's face shows the block's red.
# A press on the block goes to the combination's handler, which quits.
value() { sed -n "s/.*\t$1:Int=\(-*[0-9]*\);/\1/p" "$out/solid.txt"; }
is_red() { set -- $1; [ "$1" -gt $(($2 + 60)) ] && [ "$1" -gt $(($3 + 60)) ]; }
if [ "$mode" = headless ]; then
  app=$(own solid.yobj)
  export WYM_HEADLESS_SHOTS="$out/shots"
  mkdir -p "$WYM_HEADLESS_SHOTS"
  WYM_TIMEOUT_MS=2500 "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
  got=$?
  [ "$got" -eq 124 ] || fail "exit status $got, expected 124 (nobody clicks)"
  [ "$(value hole_x) $(value hole_y)" = "160 120" ] || fail "the middle lands at $(value hole_x) $(value hole_y)"
  shot="$WYM_HEADLESS_SHOTS/Solid_with_a_hole.ppm"
  hole=$(shot_colours "$shot" 160 120)
  face=$(shot_colours "$shot" "$(value face_x)" "$(value face_y)")
else
  start_player solid.yobj
  shown "Solid with a hole"
  for _ in $(seq 100); do grep -q face_y "$out/solid.txt" 2>/dev/null && break; sleep 0.1; done
  [ "$(value hole_x) $(value hole_y)" = "160 120" ] || fail "the middle lands at $(value hole_x) $(value hole_y)"
  for _ in $(seq 100); do
    face=$(probe window "Solid with a hole" "$(value face_x)" "$(value face_y)" | sed -n 2p)
    is_red "$face" && break
    sleep 0.1
  done
  hole=$(probe window "Solid with a hole" 160 120 | sed -n 2p)
fi
[ "$hole" = "0 0 160" ] || fail "the hole shows $hole, not the background 0 0 160"
is_red "$face" || fail "the block's face shows $face, not red"
if [ "$mode" = x11 ]; then
  input click "Solid with a hole" "$(value face_x)" "$(value face_y)"
  finish 0
  expect_written "$out/solid.txt" 'quit_by:String="click";'
fi
