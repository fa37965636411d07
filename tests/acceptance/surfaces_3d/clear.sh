# A material's transparency: 0 shows its colour, one half mixes it with
# what lies behind, 1 shows nothing of it.
value() { sed -n "s/.*\t$1:Int=\(-*[0-9]*\);/\1/p" "$out/clear.txt"; }
hue_of() { # r g b -> red/mixed/grey/other; the mix lies strictly between
  set -- $1   # red (255, 0, 0) and the grey (96, 96, 96) in every channel
  if [ "$1" -ge 240 ] && [ "$2" -le 15 ] && [ "$3" -le 15 ]; then echo red
  elif [ "$1 $2 $3" = "96 96 96" ]; then echo grey
  elif [ "$1" -gt 120 ] && [ "$1" -lt 230 ] && [ "$2" -gt 20 ] && [ "$2" -lt 80 ] && [ "$3" -gt 20 ] && [ "$3" -lt 80 ]; then echo mixed
  else echo other; fi
}
if [ "$mode" = headless ]; then
  app=$(own clear.yobj)
  export WYM_HEADLESS_SHOTS="$out/shots"
  mkdir -p "$WYM_HEADLESS_SHOTS"
  WYM_TIMEOUT_MS=2500 "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
  got=$?
  [ "$got" -eq 124 ] || fail "exit status $got, expected 124 (nobody presses q)"
  expect_written "$out/clear.txt" 'middle_x:Int=160;'
  shot="$WYM_HEADLESS_SHOTS/See-through.ppm"
  wrong=$(for p in "left red" "middle mixed" "right grey"; do
    set -- $p
    c=$(shot_colours "$shot" "$(value ${1}_x)" "$(value ${1}_y)")
    [ "$(hue_of "$c")" = "$2" ] || echo "the $1 square shows $c, not $2"
  done)
  [ -z "$wrong" ] || fail "$wrong"
else
  start_player clear.yobj
  shown "See-through"
  wait_colour "See-through" 3 3 "96 96 96"
  for _ in $(seq 100); do grep -q right_y "$out/clear.txt" 2>/dev/null && break; sleep 0.1; done
  expect_written "$out/clear.txt" 'middle_x:Int=160;'
  wrong=$(for p in "left red" "middle mixed" "right grey"; do
    set -- $p
    c=$(probe window "See-through" "$(value ${1}_x)" "$(value ${1}_y)" | sed -n 2p)
    [ "$(hue_of "$c")" = "$2" ] || echo "the $1 square shows $c, not $2"
  done)
  [ -z "$wrong" ] || fail "$wrong"
  input key "See-through" q
  finish 0
fi
