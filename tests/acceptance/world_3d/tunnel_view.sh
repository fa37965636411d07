# What is seen in a tunnel: the tunnel draws only the rows around the
# camera's place on its track. With the eye on track point 10 of 400 (a
# grid of 401 rows, so b = trunc(10 ÷ 400 × 401) = 10) and a tunnel closed
# along its rows, the rows drawn are trunc(b - 0.5 v) to trunc(b + 1.5 v)
# for tunnel_visible v: with v 20, rows 0 to 40, up to 30 units ahead.
# The walls fill the window but for the far opening beyond them, a square
# of the world's background whose half side is 3 ÷ 30 ÷ tan(22.5 degrees)
# × 50 = 12 pixels around the middle (a 6 x 6 cross section, a view of 45
# degrees).
mkdir -p "$out/shots"
WYM_HEADLESS_SHOTS="$out/shots" WYM_TIMEOUT_MS=30000 run 0 "$(own tunnel_view.yobj)"
expect_written "$out/tunnels.txt" "eye (10,0,0)"
shot="$out/shots/Tunnels.ppm"
# Blue here is the world's background (0, 0, 128); the walls are yellow.
inner=$(hue_count "$shot" 40 60 40 60 blue)
[ "$inner" -eq 441 ] || fail "the far opening should show the background 10 pixels around the middle, $inner of 441 points do"
all=$(hue_count "$shot" 0 99 0 99 blue)
[ "$all" -ge 500 ] && [ "$all" -le 650 ] ||
  fail "the far opening should be a square of about 24 x 24 points of background, $all points show it"
shot_colours "$shot" 50 10 | awk '{ exit !($1 > $3 + 60 && $2 > $3 + 40) }' || fail "the wall above the middle is not drawn: $(shot_colours "$shot" 50 10)"
