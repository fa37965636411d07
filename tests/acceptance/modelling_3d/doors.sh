# A door is a panel of width x height units centred on its origin (8 x 10
# unless given) facing the viewer; a width set while it is shown rebuilds
# it. Points at the middle, 22 and 30 pixels to the right (3.4 and 4.7
# units) and 36 pixels below (5.6 units) of each world's middle show the
# door's grey or the world's blue.
app=$(own doors.yobj)
mkdir -p "$out/shots"
picture="$out/shots/Doors.ppm"
if [ "$mode" = headless ]; then
  WYM_HEADLESS_SHOTS="$out/shots" "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
  status=$?
else
  "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt" &
  pid=$!
  for _ in $(seq 50); do
    xwininfo -display "$DISPLAY" -name "Doors" >/dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 0.7
  import -depth 8 -display "$DISPLAY" -window "Doors" "ppm:$picture"
  wait "$pid"; status=$?
fi
[ "$status" = 0 ] || fail "wym exited with $status: $(cat "$out/stderr.txt")"
[ -f "$picture" ] || fail "no picture of the window"
kind() { # r g b: the door's grey, the world's blue, or the colour itself
  if [ "$1" = 0 ] && [ "$2" = 0 ] && [ "$3" = 128 ]; then echo world
  elif [ "$1" -gt 100 ] && [ $(( $1 - $2 )) -le 10 ] && [ $(( $2 - $1 )) -le 10 ] &&
       [ $(( $1 - $3 )) -le 10 ] && [ $(( $3 - $1 )) -le 10 ]; then echo door
  else echo "($1 $2 $3)"; fi
}
got=""
while read -r r g b; do got+="$(kind "$r" "$g" "$b") "; done < <(
  shot_colours "$picture" 64 64  86 64  94 64  64 100  192 64  214 64  222 64)
want="door door world world door world world "
[ "$got" = "$want" ] || fail "the doors show $got, not $want"
