# A material's transparency: 0 shows its colour, one half mixes it with
# what lies behind, 1 shows nothing of it.
value() { sed -n "s/.*\t$1:Int=\(-*[0-9]*\);/\1/p" "$out/clear.txt"; }
hue_of() { # r g b -> red/grey/other
  set -- $1
  if [ "$1" -ge 240 ] && [ "$2" -le 15 ] && [ "$3" -le 15 ]; then echo red
  elif [ "$1 $2 $3" = "96 96 96" ]; then echo grey
  else echo other; fi
}
# blend_of <middle r g b> <left r g b>: the middle square blended once, at
# the alpha (1 - 0.5) x 255 = 127, the colour the opaque left square shows
# over the grey; "blend" when every channel lies within 4 of it.
blend_of() {
  echo "$1 $2" | awk '{ for (i = 1; i <= 3; ++i) { want = ($(i + 3) * 127 + 96 * 128) / 255
                         if ($i < want - 4 || $i > want + 4) far = 1 }
                       print far ? "other" : "blend" }'
}
# check_squares <command printing the colour at <x> <y>>
check_squares() {
  local left middle right
  left=$("$@" "$(value left_x)" "$(value left_y)")
  middle=$("$@" "$(value middle_x)" "$(value middle_y)")
  right=$("$@" "$(value right_x)" "$(value right_y)")
  [ "$(hue_of "$left")" = red ] || echo "the left square shows $left, not red"
  [ "$(blend_of "$middle" "$left")" = blend ] || echo "the middle square shows $middle, not the left's $left blended once over the grey"
  [ "$(hue_of "$right")" = grey ] || echo "the right square shows $right, not grey"
}
if [ "$mode" = headless ]; then
  app=$(own clear.yobj)
  export WYM_HEADLESS_SHOTS="$out/shots"
  mkdir -p "$WYM_HEADLESS_SHOTS"
  WYM_TIMEOUT_MS=2500 "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
  got=$?
  [ "$got" -eq 124 ] || fail "exit status $got, expected 124 (nobody presses q)"
  expect_written "$out/clear.txt" 'middle_x:Int=160;'
  wrong=$(check_squares shot_colours "$WYM_HEADLESS_SHOTS/See-through.ppm")
  [ -z "$wrong" ] || fail "$wrong"
else
  start_player clear.yobj
  shown "See-through"
  wait_colour "See-through" 3 3 "96 96 96"
  for _ in $(seq 100); do grep -q right_y "$out/clear.txt" 2>/dev/null && break; sleep 0.1; done
  expect_written "$out/clear.txt" 'middle_x:Int=160;'
  window_colour() { probe window "See-through" "$1" "$2" | sed -n 2p; }
  wrong=$(check_squares window_colour)
  [ -z "$wrong" ] || fail "$wrong"
  input key "See-through" q
  finish 0
fi
