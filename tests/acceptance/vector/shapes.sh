# Vector shapes: a shape's outline is in its graph's unit square scaled to
# the graph's size; a Rect of the default size 0.5 x 0.5 about (0.5, 0.5)
# covers the middle half, a Circle of the default radius 0.5 the whole
# graph; the fill colour fills inside, the pen of line_color draws the
# edge; the difference of two outlines (BoolDiff) leaves the inner one as
# a hole. A new shape has line_color (0, 0, 0, 255), fill_color (0, 0, 0,
# 0), rgba (255, 255, 255, 255), draw_start 0 and draw_end 1.
# Points: (x, y) in the window, the colour it must show.
points="120 120 255_0_0|40 40 255_255_255|200 200 255_255_255|70 120 0_0_255|340 120 0_255_0|490 120 0_0_255|560 120 255_255_255|470 30 255_255_255"
check_points() { # $1: command printing the colours of the points in order
  local want got
  want=$(echo "$points" | tr '|' '\n' | awk '{ gsub("_", " ", $3); print $3 }')
  got=$("$@")
  [ "$got" = "$want" ] || fail "colours at $(echo "$points" | tr '|' ' '): got $(echo $got), want $(echo $want)"
}
coords() { echo "$points" | tr '|' '\n' | awk '{ print $1, $2 }' | xargs; }
check_defaults() {
  expect_written "$out/vector.txt" 'defaults:String="(0, 0, 0, 255) (0, 0, 0, 0) (255, 255, 255, 255) 0 1";'
}
if [ "$mode" = headless ]; then
  app=$(own shapes.yobj)
  export WYM_HEADLESS_SHOTS="$out/shots"
  mkdir -p "$WYM_HEADLESS_SHOTS"
  WYM_TIMEOUT_MS=1500 "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
  got=$?
  [ "$got" -eq 124 ] || fail "exit status $got, expected 124"
  check_defaults
  check_points shot_colours "$WYM_HEADLESS_SHOTS/Vector_shapes.ppm" $(coords)
else
  start_player shapes.yobj
  shown "Vector shapes"
  wait_colour "Vector shapes" 120 120 "255 0 0"
  sleep 0.3
  check_points sh -c "probe_out=\$(\"$WYM_X11_PROBE\" window 'Vector shapes' $(coords)); echo \"\$probe_out\" | tail -n +2"
  input key "Vector shapes" q
  finish 0
  check_defaults
  expect_written "$out/vector.txt" 'quit_by:String="key";'
fi
