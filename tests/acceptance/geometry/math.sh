# The mathematics built-ins' answers, rounding and angles in degrees.
app=$(own math.yobj)
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
got=$?
[ "$got" -eq 0 ] || fail "exit status $got, expected 0: $(cat "$out/stderr.txt")"
expected='round 3 -2 2 -3
ceil floor -2 -3 3 2
acos 0 180 90
with x 0 45 180 270 0 0
min max 3 2.5 4 1.5
spread 10
sine 50 1024 4'
[ "$(cat "$out/math.txt")" = "$expected" ] || fail "math.txt holds: $(cat "$out/math.txt")"
[ ! -s "$out/stderr.txt" ] || fail "standard error: $(cat "$out/stderr.txt")"
