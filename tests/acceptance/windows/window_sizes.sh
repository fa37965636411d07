# A window's size changes by MoveWindow with a width (the height kept),
# by ResizeWindowR (grown by the given amounts) and, while it is closed,
# by ResizeWindow (the size it opens with); MoveWindow of a closed window
# with a width but no height sets only its place. Headless the pictures
# left at closing show the sizes; on the X server the windows' own sizes
# and colours do.
app=$(own window_sizes.yobj)
mkdir -p "$out/shots"
if [ "$mode" = headless ]; then
  WYM_HEADLESS_SHOTS="$out/shots" "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
  status=$?
else
  "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt" &
  pid=$!
fi
size_of() { # <title>: "<w> <h>" of the window's picture or X window
  if [ "$mode" = headless ]; then
    head -n 2 "$out/shots/$1.ppm" 2>/dev/null | tail -n 1
  else
    xwininfo -display "$DISPLAY" -name "$1" 2>/dev/null |
      awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }'
  fi
}
picture_of() { # <title>: the window's picture as a PPM file
  if [ "$mode" = headless ]; then
    echo "$out/shots/$1.ppm"
  else
    import -depth 8 -display "$DISPLAY" -window "$1" "ppm:$out/shots/$1.ppm" && echo "$out/shots/$1.ppm"
  fi
}
if [ "$mode" != headless ]; then
  for _ in $(seq 50); do
    xwininfo -display "$DISPLAY" -name "Late" >/dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 0.2
fi
got=""
for title in Sizes Early Late; do
  got+="$title $(size_of "$title") $(shot_colours "$(picture_of "$title")" 2 2 | tr '\n' ' ')|"
done
if [ "$mode" != headless ]; then
  wait "$pid"; status=$?
fi
[ "$status" = 0 ] || fail "wym exited with $status: $(cat "$out/stderr.txt")"
want="Sizes 180 110 0 90 200 |Early 50 40 200 0 0 |Late 90 60 0 160 0 |"
[ "$got" = "$want" ] || fail "the windows show $got, not $want"
want_text=$'early 30,40 50x40\nlate 90x60'
[ "$(cat "$(dirname "$app")/sizes.txt" 2>&1)" = "$want_text" ] ||
  fail "sizes.txt holds $(cat "$(dirname "$app")/sizes.txt" 2>&1), not $want_text"
