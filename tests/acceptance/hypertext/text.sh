# Hypertext: text without a colour of its own takes the hypertext's
# text_color; font_scale multiplies every font size (twice the scale,
# about twice the size); AppendText with a new paragraph adds a line below
# the text, with new_text it replaces the whole text; a ".yht" file read
# with SetTextInFile gives the text its markup gives.
value() { sed -n "s/.*\t$1:Int=\(-*[0-9]*\);/\1/p" "$out/text.txt"; }
check_sizes() {
  f="$out/text.txt"
  [ -f "$f" ] || fail "the application wrote no text.txt"
  local aw ah
  aw=$(value a_w) ah=$(value a_h)
  [ "${aw:-0}" -gt 0 ] && [ "${ah:-0}" -gt 0 ] || fail "a word measures $aw x $ah"
  awk -v a="$aw" -v b="$(value b_w)" 'BEGIN { exit !(b >= 1.6 * a && b <= 2.4 * a) }' ||
    fail "font_scale 2 gives width $(value b_w) for $aw"
  awk -v a="$ah" -v b="$(value b_h)" 'BEGIN { exit !(b >= 1.6 * a && b <= 2.4 * a) }' ||
    fail "font_scale 2 gives height $(value b_h) for $ah"
  awk -v a="$ah" -v b="$(value more_h)" 'BEGIN { exit !(b >= 1.6 * a) }' ||
    fail "a second paragraph leaves the height at $(value more_h) (one line: $ah)"
  [ "$(value again_w) $(value again_h)" = "$aw $ah" ] || fail "replaced text measures $(value again_w) x $(value again_h), not $aw x $ah"
  [ "$(value file_w) $(value file_h)" = "$aw $ah" ] || fail "text from the file measures $(value file_w) x $(value file_h), not $aw x $ah"
}
if [ "$mode" = headless ]; then
  app=$(own text.yobj)
  cp "$fixtures/size.yht" "$out/"
  export WYM_HEADLESS_SHOTS="$out/shots"
  mkdir -p "$WYM_HEADLESS_SHOTS"
  WYM_TIMEOUT_MS=2000 "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
  got=$?
  [ "$got" -eq 124 ] || fail "exit status $got, expected 124"
  check_sizes
  shot="$WYM_HEADLESS_SHOTS/Hypertext.ppm"
  [ "$(hue_count "$shot" 20 459 20 129 red)" -gt 40 ] || fail "no red heading in the top frame"
  [ "$(hue_count "$shot" 0 479 135 155 red)" -eq 0 ] || fail "red outside the heading's frame"
else
  cp "$fixtures/size.yht" "$out/"
  start_player text.yobj
  shown "Hypertext"
  for _ in $(seq 100); do grep -q file_w "$out/text.txt" 2>/dev/null && break; sleep 0.1; done
  check_sizes
  set -- $(probe window "Hypertext" | head -n 1)
  import -window root -display "$DISPLAY" -crop "480x300+$1+$2" -depth 8 "$out/window.ppm" 2>/dev/null || fail "no screen picture"
  [ "$(hue_count "$out/window.ppm" 20 459 20 129 red)" -gt 40 ] || fail "no red heading in the top frame"
  [ "$(hue_count "$out/window.ppm" 0 479 135 155 red)" -eq 0 ] || fail "red outside the heading's frame"
  input key "Hypertext" q
  finish 0
  expect_written "$out/text.txt" 'quit_by:String="key";'
fi
