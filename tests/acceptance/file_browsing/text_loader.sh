# A text loader steps through the lines of a file into its target's text:
# forward, back, and past the end with and without Loop.
app=$(own text_loader.yobj)
cp "$fixtures/lines.txt" "$out/lines.txt"
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
got=$?
[ "$got" -eq 0 ] || fail "exit status $got, expected 0: $(cat "$out/stderr.txt")"
expected='plain [first line][second line][third line][third line]
round [first line][second line][third line][first line][third line]
lines 3 second line'
[ "$(cat "$out/lines_seen.txt")" = "$expected" ] || fail "lines_seen.txt holds: $(cat "$out/lines_seen.txt")"
