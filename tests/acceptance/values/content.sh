# LoadContent, Clone and CloneSelf, and DeleteChild by name and with "*":
# which children are content, and what each call leaves.
app=$(own content.yobj)
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
got=$?
[ "$got" -eq 0 ] || fail "exit status $got, expected 0: $(cat "$out/stderr.txt")"
expected='loaded 2 base first
taken name 2 base first
replaced 2 base second 4
declared kept 2 base second
cloned 4 base second copy own
all content 2 base own'
[ "$(cat "$out/content.txt")" = "$expected" ] || fail "content.txt holds: $(cat "$out/content.txt")"
[ ! -s "$out/stderr.txt" ] || fail "standard error: $(cat "$out/stderr.txt")"
