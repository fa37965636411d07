# A shape's rgba multiplies its pen and fill colours channel by channel
# (x * i / 255): a white fill under (0, 255, 0) shows green; an rgba alpha
# of 0 draws neither pen nor fill. An Ellipse of half axes a = 0.5 and
# b = 0.3 about (0.5, 0.5) spans the whole width of its graph and the
# middle 0.6 of its height.
points="120 120 0_255_0|40 40 255_255_255|340 120 255_255_255|290 70 255_255_255|560 120 0_0_255|475 120 0_0_255|560 40 255_255_255|560 75 0_0_255|560 200 255_255_255"
want=$(echo "$points" | tr '|' '\n' | awk '{ gsub("_", " ", $3); print $3 }')
coords=$(echo "$points" | tr '|' '\n' | awk '{ print $1, $2 }' | xargs)
if [ "$mode" = headless ]; then
  app=$(own intensity.yobj)
  export WYM_HEADLESS_SHOTS="$out/shots"
  mkdir -p "$WYM_HEADLESS_SHOTS"
  WYM_TIMEOUT_MS=1500 "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
  got=$?
  [ "$got" -eq 124 ] || fail "exit status $got, expected 124"
  got=$(shot_colours "$WYM_HEADLESS_SHOTS/Intensity.ppm" $coords)
else
  start_player intensity.yobj
  shown "Intensity"
  wait_colour "Intensity" 560 120 "0 0 255"
  sleep 0.3
  got=$(probe window "Intensity" $coords | tail -n +2)
  input key "Intensity" q
  finish 0
fi
[ "$got" = "$want" ] || fail "colours at $coords: got $(echo $got), want $(echo $want)"
