# Scroll sets where a frame's view of its content starts: the content
# moves so that the point given stands at the frame's corner, and
# ContentStart reads it back. The window's picture shows the green square
# of the sheet at the frame's corner and the sheet's white beyond it.
app=$(own scrolling.yobj)
mkdir -p "$out/shots"
WYM_HEADLESS_SHOTS="$out/shots" "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
status=$?
[ "$status" = 0 ] || fail "wym exited with $status: $(cat "$out/stderr.txt")"
got=$(cat "$(dirname "$app")/scroll.txt" 2>&1)
[ "$got" = "0,0 -> 100,100" ] || fail "the content start went $got, not 0,0 -> 100,100"
# (15, 15) and (55, 55) lie on the green square, (90, 90) on the sheet,
# (150, 50) outside the frame.
got=$(shot_colours "$out/shots/Viewer.ppm" 15 15  55 55  90 90  150 50 | tr '\n' '|')
want="0 160 0|0 160 0|255 255 255|128 128 128|"
[ "$got" = "$want" ] || fail "the window shows $got, not $want"
