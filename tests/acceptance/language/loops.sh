# Where break, continue and return go in nested loops, and foreach over
# empty collections and over an object's children.
app=$(own loops.yobj)
WYM_TIMEOUT_MS=5000 "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
got=$?
[ "$got" -eq 0 ] || fail "exit status $got, expected 0: $(cat "$out/stderr.txt")"
expected='while in for 3 6
continue 135 6
foreach break 2 6
return 30
empty 0
children first second '
[ "$(cat "$out/loops.txt")" = "$expected" ] || fail "loops.txt holds: $(cat "$out/loops.txt")"
[ ! -s "$out/stderr.txt" ] || fail "standard error: $(cat "$out/stderr.txt")"
