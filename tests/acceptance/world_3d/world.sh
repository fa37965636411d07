# A world draws its shapes over its background colour; Get2DPos gives the
# window point of a world point (the looked-at centre lands in the middle
# of the view), Pick the shape under a window point and none over the bare
# background. A lit red box shows red; a left press on it goes to the box's
# own handler, which quits.
if [ "$mode" = headless ]; then
  app=$(own world.yobj)
  export WYM_HEADLESS_SHOTS="$out/shots"
  mkdir -p "$WYM_HEADLESS_SHOTS"
  WYM_TIMEOUT_MS=2500 "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
  got=$?
  [ "$got" -eq 124 ] || fail "exit status $got, expected 124 (nobody clicks)"
  f="$out/world.txt"
  expect_written "$f" 'middle_x:Int=160;'
  expect_written "$f" 'middle_y:Int=120;'
  expect_written "$f" 'picked:String="box";'
  expect_written "$f" 'corner:String="none";'
  shot="$WYM_HEADLESS_SHOTS/First_world.ppm"
  [ "$(shot_colours "$shot" 5 5)" = "0 0 160" ] || fail "the background is $(shot_colours "$shot" 5 5), not 0 0 160"
  [ "$(hue_count "$shot" 150 170 110 130 red)" -gt 300 ] || fail "no red box in the middle of the view"
else
  start_player world.yobj
  shown "First world"
  wait_colour "First world" 5 5 "0 0 160"
  wait_colour "First world" 310 230 "0 0 160"
  for _ in $(seq 100); do
    c=$(probe window "First world" 160 120 | sed -n 2p)
    set -- $c
    [ "${1:-0}" -gt $(( ${2:-0} + 60 )) ] && [ "${1:-0}" -gt $(( ${3:-0} + 60 )) ] && break
    sleep 0.1
  done
  [ "${1:-0}" -gt $(( ${2:-0} + 60 )) ] || fail "the middle of the view shows $c, not the red box"
  input click "First world" 160 120
  finish 0
  expect_written "$out/world.txt" 'clicked:String="box";'
fi
