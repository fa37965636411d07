# SetMaterial changes a node's material: its emitted and diffuse colours,
# and its transparency from a colour's alpha (alpha 0: clear).
value() { sed -n "s/.*\t$1:Int=\(-*[0-9]*\);/\1/p" "$out/recolour.txt"; }
if [ "$mode" = headless ]; then
  app=$(own recolour.yobj)
  export WYM_HEADLESS_SHOTS="$out/shots"
  mkdir -p "$WYM_HEADLESS_SHOTS"
  WYM_TIMEOUT_MS=2500 "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
  got=$?
  [ "$got" -eq 124 ] || fail "exit status $got, expected 124 (nobody presses q)"
  expect_written "$out/recolour.txt" 'clearness:String="1";'
  shot="$WYM_HEADLESS_SHOTS/Recoloured.ppm"
  wrong=$(for p in "left blue" "right grey"; do
    set -- $p
    c=$(shot_colours "$shot" "$(value ${1}_x)" "$(value ${1}_y)")
    [ "$(hue_of "$c")" = "$2" ] || echo "the $1 square shows $c, not $2"
  done)
  [ -z "$wrong" ] || fail "$wrong"
else
  start_player recolour.yobj
  shown "Recoloured"
  wait_colour "Recoloured" 3 3 "96 96 96"
  for _ in $(seq 100); do grep -q right_y "$out/recolour.txt" 2>/dev/null && break; sleep 0.1; done
  expect_written "$out/recolour.txt" 'clearness:String="1";'
  # The window shows the change with its next frame.
  for _ in $(seq 30); do
    wrong=$(for p in "left blue" "right grey"; do
      set -- $p
      c=$(probe window "Recoloured" "$(value ${1}_x)" "$(value ${1}_y)" | sed -n 2p)
      [ "$(hue_of "$c")" = "$2" ] || echo "the $1 square shows $c, not $2"
    done)
    [ -z "$wrong" ] && break
    sleep 0.1
  done
  [ -z "$wrong" ] || fail "$wrong"
  input key "Recoloured" q
  finish 0
fi
