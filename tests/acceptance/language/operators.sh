# Short-circuit "||" and "&&", "++" before and after, chained assignment,
# left-grouped subtraction, the compound assignments, a local hiding a
# member, Append on a stream local, and self and root deep in the tree.
app=$(own operators.yobj)
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
got=$?
[ "$got" -eq 0 ] || fail "exit status $got, expected 0: $(cat "$out/stderr.txt")"
expected='short or 0
both or right 1
steps 5 7 7
chain 4 4 5 14
compound 10 6 30 7 3
hidden 12 1
stream 3
names inner Operators'
[ "$(cat "$out/operators.txt")" = "$expected" ] || fail "operators.txt holds: $(cat "$out/operators.txt")"
[ ! -s "$out/stderr.txt" ] || fail "standard error: $(cat "$out/stderr.txt")"
