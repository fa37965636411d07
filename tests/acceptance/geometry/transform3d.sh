# The built-in Transform3D: a point through a matrix of GetTM3D.
app=$(own transform3d.yobj)
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
got=$?
[ "$got" -eq 0 ] || fail "exit status $got, expected 0: $(cat "$out/stderr.txt")"
[ "$(cat "$out/moved.txt")" = "3 4 5" ] || fail "moved.txt holds: $(cat "$out/moved.txt")"
