# switch without a match, case ranges, a labelled break, a failing assert
# and inspect by class.
app=$(own branches.yobj)
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
got=$?
[ "$got" -eq 0 ] || fail "exit status $got, expected 0: $(cat "$out/stderr.txt")"
expected='no case kept
range -LLLL--
label ac
assert went on
inspect dictionary object'
[ "$(cat "$out/branches.txt")" = "$expected" ] || fail "branches.txt holds: $(cat "$out/branches.txt")"
[ ! -s "$out/stderr.txt" ] || fail "standard error: $(cat "$out/stderr.txt")"
