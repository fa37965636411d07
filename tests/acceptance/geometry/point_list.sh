# Transform2D of a list of points moves each point and leaves the argument.
app=$(own point_list.yobj)
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
got=$?
[ "$got" -eq 0 ] || fail "exit status $got, expected 0: $(cat "$out/stderr.txt")"
expected='5 ((96 pixel,0 pixel),(192 pixel,0 pixel),(96 pixel,96 pixel),(192 pixel,96 pixel),(288 pixel,192 pixel))
((0,0),(1,0),(0,1),(1,1),(2,2))'
[ "$(cat "$out/points.txt")" = "$expected" ] || fail "points.txt holds: $(cat "$out/points.txt")"
