# Frames paint their bkg_color over their box; a Horizontal layout puts
# the children one after the other from the left, hspacing apart, and a
# child attached to the right without its own x fills the row right of
# them; a Vertical layout stacks them from the top, vspacing apart, and a
# child attached to the left and the right spans the column's width.
# Expected, in the window: red 10..59, green 70..149, blue 160..309 (rows
# 10..49); yellow at (10, 90) 40 x 30; magenta at (10, 125) 300 wide.
points="30 30  65 30  100 30  155 30  230 30  305 30  230 60  5 5  315 30  30 100  80 100  30 130  300 130  30 160"
want="255 0 0|200 200 200|0 255 0|200 200 200|0 0 255|0 0 255|200 200 200|30 30 30|30 30 30|255 255 0|255 255 255|255 0 255|255 0 255|255 255 255|"
if [ "$mode" = x11 ]; then
  start_player rows.yobj
  shown "Frame rows"
  wait_colour "Frame rows" 30 30 "255 0 0"
  got=$(probe window "Frame rows" $points | tail -n +2 | tr '\n' '|')
  input key "Frame rows" q
  finish 0
else
  app=$(own rows.yobj)
  mkdir -p "$out/shots"
  WYM_HEADLESS_SHOTS="$out/shots" WYM_TIMEOUT_MS=1500 run 124 "$app"
  got=$(shot_colours "$out/shots/Frame_rows.ppm" $points | tr '\n' '|')
fi
[ "$got" = "$want" ] || fail "the frames show $got where they must show $want"
