# ObjectBool shows the difference, intersection or union of its two
# sources, both sources when their boxes do not meet, and nothing without
# a second source. At each world's
# middle (64, 64 within it) and 25 pixels to its right (on the box, beside
# the bar) the picture shows body (red) or the world's dark blue.
app=$(own combined.yobj)
mkdir -p "$out/shots"
picture="$out/shots/Combined.ppm"
if [ "$mode" = headless ]; then
  WYM_HEADLESS_SHOTS="$out/shots" "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
  status=$?
else
  "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt" &
  pid=$!
  for _ in $(seq 50); do
    xwininfo -display "$DISPLAY" -name "Combined" >/dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 0.7
  import -depth 8 -display "$DISPLAY" -window "Combined" "ppm:$picture"
  wait "$pid"; status=$?
fi
[ "$status" = 0 ] || fail "wym exited with $status: $(cat "$out/stderr.txt")"
[ -f "$picture" ] || fail "no picture of the window"
kind() { # r g b: red body, the world's blue, or the colour itself
  if [ "$1" -gt 100 ] && [ "$2" -lt 60 ] && [ "$3" -lt 60 ]; then echo body
  elif [ "$1" = 0 ] && [ "$2" = 0 ] && [ "$3" = 128 ]; then echo world
  else echo "($1 $2 $3)"; fi
}
got=""
while read -r r g b; do got+="$(kind "$r" "$g" "$b") "; done < <(
  shot_colours "$picture" 64 64  89 64  192 64  217 64  320 64  345 64  416 64  480 64  448 64  576 64  601 64)
# diff: hole, body; and: body, world; or: body, body; apart: left, right
# box, and nothing between them; alone: nothing.
want="world body body world body body body body world world world "
[ "$got" = "$want" ] || fail "the worlds show $got, not $want"
