# Surfaces: an indexed face set draws the triangles its index names over
# its points, a cylinder mesh and a sphere surface draw their bodies, each
# in its material's colour; picking finds each under its middle. The view
# is symmetric: the origin lands in the middle of the view and points the
# same distance left and right of it land the same distance from the
# middle. A click on the sphere goes to its own handler, which quits.
value() { sed -n "s/.*\t$1:Int=\(-*[0-9]*\);/\1/p" "$out/shapes.txt"; }
check_places() {
  f="$out/shapes.txt"
  expect_written "$f" 'picked:String="square can ball";'
  [ "$(value middle_x) $(value middle_y)" = "160 120" ] || fail "the origin lands at $(value middle_x) $(value middle_y)"
  [ "$(value left_y)" = 120 ] && [ "$(value right_y)" = 120 ] || fail "left and right middles not level with the middle"
  [ $(( $(value left_x) + $(value right_x) )) -ge 319 ] && [ $(( $(value left_x) + $(value right_x) )) -le 321 ] ||
    fail "left and right middles at $(value left_x) and $(value right_x): not symmetric"
  [ "$(value left_x)" -lt 130 ] || fail "left middle at $(value left_x)"
}
if [ "$mode" = headless ]; then
  app=$(own shapes.yobj)
  export WYM_HEADLESS_SHOTS="$out/shots"
  mkdir -p "$WYM_HEADLESS_SHOTS"
  WYM_TIMEOUT_MS=2500 "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
  got=$?
  [ "$got" -eq 124 ] || fail "exit status $got, expected 124 (nobody clicks)"
  check_places
  shot="$WYM_HEADLESS_SHOTS/Three_surfaces.ppm"
  [ "$(shot_colours "$shot" 3 3)" = "96 96 96" ] || fail "background $(shot_colours "$shot" 3 3)"
  for p in "left green" "middle blue" "right red"; do
    set -- $p
    c=$(shot_colours "$shot" "$(value ${1}_x)" "$(value ${1}_y)")
    [ "$(hue_of "$c")" = "$2" ] || fail "the $1 shape shows $c, not $2"
  done
else
  start_player shapes.yobj
  shown "Three surfaces"
  wait_colour "Three surfaces" 3 3 "96 96 96"
  for _ in $(seq 100); do grep -q picked "$out/shapes.txt" 2>/dev/null && break; sleep 0.1; done
  check_places
  for p in "left green" "middle blue" "right red"; do
    set -- $p
    c=$(probe window "Three surfaces" "$(value ${1}_x)" "$(value ${1}_y)" | sed -n 2p)
    [ "$(hue_of "$c")" = "$2" ] || fail "the $1 shape shows $c, not $2"
  done
  input click "Three surfaces" "$(value right_x)" "$(value right_y)"
  finish 0
  expect_written "$out/shapes.txt" 'quit_by:String="click";'
fi
