# Options of vector shapes:
# - hits: the inside of a shape's outline takes hits only when it has a
#   fill colour or SolidPick;
# - draw_start 0.5 draws the outline's points from trunc(0.5 × n) on;
# - PenBehind draws the pen before the fill, so the fill covers the pen's
#   inner half; otherwise the pen lies over the fill;
# - a "thick" in percent is that share of the graph's mean size (8% of
#   100 pixels: 8 pixels).
mkdir -p "$out/shots"
WYM_HEADLESS_SHOTS="$out/shots" WYM_TIMEOUT_MS=30000 run 0 "$(own pen_options.yobj)"
hits="$out/hits.txt"
expect_written "$hits" "open inside False"
expect_written "$hits" "open outside False"
expect_written "$hits" "solid inside True"
expect_written "$hits" "filled inside True"
shot="$out/shots/Options.ppm"
near() { # <x> <y> <r g b> <tolerance> <what>
  local got; got=$(shot_colours "$shot" "$1" "$2")
  echo "$got $3" | awk -v t="$4" '{ for (i = 1; i <= 3; i++) { d = $i - $(i + 3); if (d < -t || d > t) exit 1 } }' ||
    fail "$5 at ($1, $2) shows $got, expected $3 within $4"
}
near 130 50 "255 255 255" 0 "the first half of the line drawn from half way"
near 170 50 "0 0 200" 0 "the second half of the line drawn from half way"
near 223 50 "0 160 0" 0 "3 pixels inside the edge of the square whose pen is behind its fill"
near 217 50 "0 0 200" 0 "3 pixels outside the edge of the square whose pen is behind its fill"
near 23 150 "0 0 200" 0 "3 pixels inside the edge of the square whose pen lies over its fill"
near 17 150 "0 0 200" 0 "3 pixels outside the edge of the square whose pen lies over its fill"
near 50 150 "0 160 0" 0 "the middle of the square whose pen lies over its fill"
rows=0
for y in $(seq 130 170); do
  [ "$(shot_colours "$shot" 150 "$y")" = "0 0 200" ] && rows=$((rows + 1))
done
[ "$rows" -ge 7 ] && [ "$rows" -le 9 ] || fail "the pen of 8% of a 100-pixel graph covers $rows rows, not 8"
