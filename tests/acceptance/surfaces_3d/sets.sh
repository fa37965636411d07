# Point and line sets: each point of a point set is a dot of "size"
# pixels in its colour of "colors"; a line set draws the lines its index
# names (point numbers, each line ended by -1) in the points' colours.
# Points above the looked-at centre land above the middle of the view,
# points below it below, mirrored left and right.
value() { sed -n "s/.*\t$1:Int=\(-*[0-9]*\);/\1/p" "$out/sets.txt"; }
check_places() {
  [ -f "$out/sets.txt" ] || fail "the application wrote no sets.txt"
  [ "$(value red_y)" = "$(value green_y)" ] && [ "$(value red_y)" -lt 120 ] || fail "dots at y $(value red_y) and $(value green_y)"
  [ $(( $(value red_x) + $(value green_x) )) -ge 319 ] && [ $(( $(value red_x) + $(value green_x) )) -le 321 ] || fail "dots at x $(value red_x) and $(value green_x)"
  [ "$(value line_x)" = 160 ] && [ "$(value line_y)" -gt 120 ] || fail "the line's middle at $(value line_x) $(value line_y)"
}
colours() { # command printing "r g b" lines for the red dot, the green dot, the line's middle and a point between
  "$@" "$(value red_x)" "$(value red_y)" "$(value green_x)" "$(value green_y)" "$(value line_x)" "$(value line_y)" 160 60
}
want=$(printf '255 0 0\n0 255 0\n255 255 0\n0 0 0')
if [ "$mode" = headless ]; then
  app=$(own sets.yobj)
  export WYM_HEADLESS_SHOTS="$out/shots"
  mkdir -p "$WYM_HEADLESS_SHOTS"
  WYM_TIMEOUT_MS=2500 "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
  got=$?
  [ "$got" -eq 124 ] || fail "exit status $got, expected 124 (nobody presses q)"
  check_places
  got=$(colours shot_colours "$WYM_HEADLESS_SHOTS/Point_and_line_sets.ppm")
else
  start_player sets.yobj
  shown "Point and line sets"
  for _ in $(seq 100); do grep -q line_y "$out/sets.txt" 2>/dev/null && break; sleep 0.1; done
  check_places
  wait_colour "Point and line sets" "$(value line_x)" "$(value line_y)" "255 255 0"
  got=$(colours probe window "Point and line sets" | tail -n +2)
  input key "Point and line sets" q
  finish 0
  expect_written "$out/sets.txt" 'quit_by:String="key";'
fi
[ "$got" = "$want" ] || fail "red dot, green dot, line, background show: $(echo $got)"
