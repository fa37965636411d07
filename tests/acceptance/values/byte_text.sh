# StrValueOf of a Byte is its decimal number, the same as the object file
# writes for it.
app=$(own byte_text.yobj)
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
got=$?
[ "$got" -eq 0 ] || fail "exit status $got, expected 0: $(cat "$out/stderr.txt")"
expect_written "$out/kept.txt" 'small:Byte=65;'
[ "$(cat "$out/bytes.txt")" = "65 44" ] || fail "bytes.txt holds: $(cat "$out/bytes.txt")"
