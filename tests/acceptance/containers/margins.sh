# A frame's children start inside its margins: hmargin on both sides,
# left_margin on the left only, vmargin at the top and the bottom; a child
# attached to the right fills the row up to the right margin. In the
# window (the frame at 10, 10): red 25..54, green 55..84, blue 85..199,
# rows 30..59; the margins show the frame's grey.
points="25 30  24 30  54 59  55 40  84 40  85 40  199 40  200 40  30 29  30 60  15 40  5 5"
want="255 0 0|128 128 128|255 0 0|0 255 0|0 255 0|0 0 255|0 0 255|128 128 128|128 128 128|128 128 128|128 128 128|0 0 0|"
if [ "$mode" = x11 ]; then
  start_player margins.yobj
  shown "Frame margins"
  wait_colour "Frame margins" 25 30 "255 0 0"
  got=$(probe window "Frame margins" $points | tail -n +2 | tr '\n' '|')
  input key "Frame margins" q
  finish 0
else
  app=$(own margins.yobj)
  mkdir -p "$out/shots"
  WYM_HEADLESS_SHOTS="$out/shots" WYM_TIMEOUT_MS=1500 run 124 "$app"
  got=$(shot_colours "$out/shots/Frame_margins.ppm" $points | tr '\n' '|')
fi
[ "$got" = "$want" ] || fail "the frame shows $got where it must show $want"
