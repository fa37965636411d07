# Enumerators of a missing folder, an empty one and a filter that matches
# nothing answer no file at every step, count none and fail nothing; an
# index in a sub-folder counts within that folder.
app=$(own no_files.yobj)
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
got=$?
[ "$got" -eq 0 ] || fail "exit status $got, expected 0: $(cat "$out/stderr.txt")"
expected='missing [][][][] 0 -1
empty [][][][] 0 -1
unmatched [][][][] 0 -1
deep 1 1'
[ "$(cat "$out/none.txt")" = "$expected" ] || fail "none.txt holds: $(cat "$out/none.txt")"
# The missing folder may be named on standard error; no run-time report.
! grep -q "Run-time" "$out/stderr.txt" || fail "a run-time report: $(cat "$out/stderr.txt")"
