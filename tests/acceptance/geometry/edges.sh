# A box of 10 pixels covers its left and top edge and stops before its
# right and bottom edge: on screen and for the clicks.
red="255 0 0" blue="0 0 64"
# x y colour: the corners inside, just outside right, below and left.
points="20 20 red
29 29 red
29 20 red
30 25 blue
25 30 blue
19 25 blue
30 30 blue"
if [ "$mode" = headless ]; then
  app=$(own edges.yobj)
  export WYM_HEADLESS_SHOTS="$out/shots"
  mkdir -p "$WYM_HEADLESS_SHOTS"
  WYM_TIMEOUT_MS=1500 "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
  got=$?
  [ "$got" -eq 124 ] || fail "exit status $got, expected 124 (nobody presses q)"
  expect_written "$out/edges.txt" 'clicks:Int=0;'
  shot="$WYM_HEADLESS_SHOTS/Edges.ppm"
  echo "$points" | while read -r x y c; do
    want=$red; [ "$c" = blue ] && want=$blue
    got=$(shot_colours "$shot" "$x" "$y")
    [ "$got" = "$want" ] || echo "($x, $y) shows $got, not $c"
  done >"$out/wrong.txt"
  [ ! -s "$out/wrong.txt" ] || fail "$(cat "$out/wrong.txt")"
else
  start_player edges.yobj
  shown "Edges"
  wait_colour "Edges" 5 5 "$blue"
  wait_colour "Edges" 25 25 "$red"
  echo "$points" | while read -r x y c; do
    want=$red; [ "$c" = blue ] && want=$blue
    got=$(probe window "Edges" "$x" "$y" | sed -n 2p)
    [ "$got" = "$want" ] || echo "($x, $y) shows $got, not $c"
  done >"$out/wrong.txt"
  [ ! -s "$out/wrong.txt" ] || fail "$(cat "$out/wrong.txt")"
  # Two clicks on the square's corner pixels, two just past its edges.
  for p in "20 20" "29 29" "30 25" "25 30"; do
    input click "Edges" $p
    sleep 0.2
  done
  input key "Edges" q
  finish 0
  expect_written "$out/edges.txt" 'clicks:Int=2;'
fi
