# A method's parameters with defaults: left out from the right, or skipped
# by naming the others in any order; of two interfaces of one method the one
# whose parameter type reads the argument is taken.
app=$(own calls.yobj)
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
got=$?
[ "$got" -eq 0 ] || fail "exit status $got, expected 0: $(cat "$out/stderr.txt")"
expected='defaults 157 127 123
named 12 459
kinds number, text a'
[ "$(cat "$out/calls.txt")" = "$expected" ] || fail "calls.txt holds: $(cat "$out/calls.txt")"
[ ! -s "$out/stderr.txt" ] || fail "standard error: $(cat "$out/stderr.txt")"
