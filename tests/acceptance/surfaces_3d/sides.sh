# A face set shows its front material where its corners run counter-
# clockwise for the viewer, its back material where they run clockwise,
# and nothing of a back with FrontFaceOnly.
value() { sed -n "s/.*\t$1:Int=\(-*[0-9]*\);/\1/p" "$out/sides.txt"; }
if [ "$mode" = headless ]; then
  app=$(own sides.yobj)
  export WYM_HEADLESS_SHOTS="$out/shots"
  mkdir -p "$WYM_HEADLESS_SHOTS"
  WYM_TIMEOUT_MS=2500 "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
  got=$?
  [ "$got" -eq 124 ] || fail "exit status $got, expected 124 (nobody presses q)"
  expect_written "$out/sides.txt" 'middle_x:Int=160;'
  shot="$WYM_HEADLESS_SHOTS/Three_sides.ppm"
  wrong=$(for p in "left green" "middle blue" "right grey"; do
    set -- $p
    c=$(shot_colours "$shot" "$(value ${1}_x)" "$(value ${1}_y)")
    [ "$(hue_of "$c")" = "$2" ] || echo "the $1 square shows $c, not $2"
  done)
  [ -z "$wrong" ] || fail "$wrong"
else
  start_player sides.yobj
  shown "Three sides"
  wait_colour "Three sides" 3 3 "96 96 96"
  for _ in $(seq 100); do grep -q right_y "$out/sides.txt" 2>/dev/null && break; sleep 0.1; done
  expect_written "$out/sides.txt" 'middle_x:Int=160;'
  wrong=$(for p in "left green" "middle blue" "right grey"; do
    set -- $p
    c=$(probe window "Three sides" "$(value ${1}_x)" "$(value ${1}_y)" | sed -n 2p)
    [ "$(hue_of "$c")" = "$2" ] || echo "the $1 square shows $c, not $2"
  done)
  [ -z "$wrong" ] || fail "$wrong"
  input key "Three sides" q
  finish 0
fi
