# Elevation grid: j_num rows along x and i_num columns along z, spaced by
# x_spacing and z_spacing about the origin, at the heights given: 3 x 3
# points 10 apart span -10 ... 10 both ways, so (8, 0, 8) lies on the grid
# and (14, 0, 0) beside it. Fewer than 2 columns are refused.
value() { sed -n "s/.*\t$1:Int=\(-*[0-9]*\);/\1/p" "$out/elevation.txt"; }
is_green() { set -- $1; [ "$2" -gt $(($1 + 60)) ] && [ "$2" -gt $(($3 + 60)) ]; }
if [ "$mode" = headless ]; then
  app=$(own elevation.yobj)
  export WYM_HEADLESS_SHOTS="$out/shots"
  mkdir -p "$WYM_HEADLESS_SHOTS"
  WYM_TIMEOUT_MS=2500 "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
  got=$?
  [ "$got" -eq 124 ] || fail "exit status $got, expected 124 (nobody presses q)"
  [ -f "$out/elevation.txt" ] || fail "no elevation.txt written"
  shot="$WYM_HEADLESS_SHOTS/Elevation_grid.ppm"
  middle=$(shot_colours "$shot" 160 120)
  inside=$(shot_colours "$shot" "$(value inside_x)" "$(value inside_y)")
  beside=$(shot_colours "$shot" "$(value beside_x)" "$(value beside_y)")
else
  start_player elevation.yobj
  shown "Elevation grid"
  for _ in $(seq 100); do grep -q columns "$out/elevation.txt" 2>/dev/null && break; sleep 0.1; done
  wait_colour "Elevation grid" "$(value beside_x)" "$(value beside_y)" "96 96 96"
  middle=$(probe window "Elevation grid" 160 120 | sed -n 2p)
  inside=$(probe window "Elevation grid" "$(value inside_x)" "$(value inside_y)" | sed -n 2p)
  beside=$(probe window "Elevation grid" "$(value beside_x)" "$(value beside_y)" | sed -n 2p)
  input key "Elevation grid" q
  finish 0
  expect_written "$out/elevation.txt" 'quit_by:String="key";'
fi
is_green "$middle" || fail "the middle of the grid shows $middle"
is_green "$inside" || fail "the point (8, 0, 8) of the grid shows $inside"
[ "$beside" = "96 96 96" ] || fail "the point (14, 0, 0) beside the grid shows $beside"
expect_written "$out/elevation.txt" 'columns:String="3";'
