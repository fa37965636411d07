# Per cent of the container for a frame's place and size (on screen) and
# a sizable's (by its answers), and the units of an inch.
red="255 0 0" blue="0 0 64"
# x y colour: the patch's corners inside, and just outside each edge.
points="50 20 red
149 79 red
49 50 blue
150 50 blue
100 19 blue
100 80 blue"
check_answers() {
  expect_written "$out/percent.txt" 'place:String="50 20 100 60";'
  expect_written "$out/percent.txt" 'units:String="96 96 96";'
}
if [ "$mode" = headless ]; then
  app=$(own percent.yobj)
  export WYM_HEADLESS_SHOTS="$out/shots"
  mkdir -p "$WYM_HEADLESS_SHOTS"
  WYM_TIMEOUT_MS=1500 "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
  got=$?
  [ "$got" -eq 124 ] || fail "exit status $got, expected 124 (nobody presses q)"
  check_answers
  read_at() { shot_colours "$WYM_HEADLESS_SHOTS/Per_cent.ppm" "$1" "$2"; }
else
  start_player percent.yobj
  shown "Per cent"
  wait_colour "Per cent" 5 5 "$blue"
  wait_colour "Per cent" 100 50 "$red"
  check_answers
  read_at() { probe window "Per cent" "$1" "$2" | sed -n 2p; }
fi
wrong=$(echo "$points" | while read -r x y c; do
  want=$red; [ "$c" = blue ] && want=$blue
  got=$(read_at "$x" "$y")
  [ "$got" = "$want" ] || echo "($x, $y) shows $got, not $c"
done)
[ -z "$wrong" ] || fail "$wrong"
if [ "$mode" != headless ]; then
  input key "Per cent" q
  finish 0
fi
