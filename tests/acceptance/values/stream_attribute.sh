# Length() on an engine class's stream attributes, directly and through a
# local copy.
app=$(own stream_attribute.yobj)
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
got=$?
[ "$got" -eq 0 ] || fail "exit status $got, expected 0: $(cat "$out/stderr.txt")"
[ "$(cat "$out/lengths.txt")" = "$(printf '3 4 3\n3 4 3')" ] || fail "lengths.txt holds: $(cat "$out/lengths.txt")"
