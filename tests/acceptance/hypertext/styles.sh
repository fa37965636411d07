# Hypertext colours, first that applies: a linked run takes the
# hypertext's link_color, a run whose text style has a colour that colour,
# other text the hypertext's text_color.
count_hues() { # picture of the frame's box
  for h in red green blue; do echo "$h $(hue_count "$1" 20 459 20 279 $h)"; done
}
check_hues() {
  local seen
  seen=$(count_hues "$1")
  for h in red green blue; do
    [ "$(echo "$seen" | awk -v h=$h '$1 == h { print $2 }')" -gt 40 ] || fail "too few $h points: $(echo $seen)"
  done
}
if [ "$mode" = headless ]; then
  app=$(own styles.yobj)
  export WYM_HEADLESS_SHOTS="$out/shots"
  mkdir -p "$WYM_HEADLESS_SHOTS"
  WYM_TIMEOUT_MS=1500 "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
  got=$?
  [ "$got" -eq 124 ] || fail "exit status $got, expected 124"
  check_hues "$WYM_HEADLESS_SHOTS/Styled_runs.ppm"
else
  start_player styles.yobj
  shown "Styled runs"
  sleep 1
  set -- $(probe window "Styled runs" | head -n 1)
  import -window root -display "$DISPLAY" -crop "480x300+$1+$2" -depth 8 "$out/window.ppm" 2>/dev/null || fail "no screen picture"
  check_hues "$out/window.ppm"
  input key "Styled runs" q
  finish 0
  expect_written "$out/quit.txt" 'quit_by:String="key";'
fi
