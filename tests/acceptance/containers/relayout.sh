# SetLayout gives a frame a new layout and places its children by it at
# once: a column puts them one under the other, a row side by side; without
# a layout it changes nothing. The window then shows the row.
app=$(own relayout.yobj)
mkdir -p "$out/shots"
WYM_HEADLESS_SHOTS="$out/shots" "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
status=$?
[ "$status" = 0 ] || fail "wym exited with $status: $(cat "$out/stderr.txt")"
want=$'column: 0,0 0,20 0,40\nrow: 0,0 30,0 60,0\nno layout given: 0,0 30,0 60,0\nrow again: 0,0 30,0 60,0'
got=$(cat "$(dirname "$app")/layout.txt" 2>&1)
[ "$got" = "$want" ] || fail "the places went $(echo "$got" | tr '\n' '|'), not $(echo "$want" | tr '\n' '|')"
# The frame's client area starts at (10, 10): the three children in a row,
# and white below them where the column stood.
got=$(shot_colours "$out/shots/Shelves.ppm" 25 20  55 20  85 20  25 40 | tr '\n' '|')
want="255 0 0|0 160 0|0 0 255|255 255 255|"
[ "$got" = "$want" ] || fail "the window shows $got, not $want"
