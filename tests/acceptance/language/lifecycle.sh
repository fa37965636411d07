# The order of enter and exit blocks in a tree, and a child declared twice.
app=$(own lifecycle.yobj)
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
got=$?
[ "$got" -eq 0 ] || fail "exit status $got, expected 0: $(cat "$out/stderr.txt")"
expected='enter inner
enter first
enter second
enter Life
reopened 1 3 4
exit second
exit inner
exit first
exit Life'
[ "$(cat "$out/lifecycle.txt")" = "$expected" ] || fail "lifecycle.txt holds: $(cat "$out/lifecycle.txt")"
[ ! -s "$out/stderr.txt" ] || fail "standard error: $(cat "$out/stderr.txt")"
