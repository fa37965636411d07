# Two walk-through worlds side by side in one window, each inside the same
# closed tunnel with the eye on track point 10 and tunnel_visible 20 (rows
# 0 to 40 drawn, up to 30 units ahead): each shows the walls around a far
# opening of the world's background, a square of about 24 x 24 points
# around its middle.
mkdir -p "$out/shots"
WYM_HEADLESS_SHOTS="$out/shots" WYM_TIMEOUT_MS=30000 run 0 "$(own tunnel_pair.yobj)"
expect_written "$out/pair.txt" "left_walk eye (10,0,0)"
expect_written "$out/pair.txt" "right_walk eye (10,0,0)"
shot="$out/shots/Pair.ppm"
for side in "left 0" "right 100"; do
  set -- $side
  inner=$(hue_count "$shot" $(($2 + 40)) $(($2 + 60)) 40 60 blue)
  all=$(hue_count "$shot" "$2" $(($2 + 99)) 0 99 blue)
  [ "$inner" -eq 441 ] && [ "$all" -ge 500 ] && [ "$all" -le 650 ] ||
    fail "the $1 world should show the far opening of about 24 x 24 points around its middle: $inner of the middle 441 points and $all in all show the background"
done
