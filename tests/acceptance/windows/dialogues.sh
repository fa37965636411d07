# A dialogue without a modal style returns from OpenDialog at once and
# stays open until it is closed; a modal one returns once closed, which
# without a user is at once. CreateDialog without a dialogue type answers
# the close reason 6 (Reason6) and opens nothing.
app=$(own dialogues.yobj)
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
status=$?
[ "$status" = 0 ] || fail "wym exited with $status: $(cat "$out/stderr.txt")"
got=$(cat "$(dirname "$app")/dialogues.txt" 2>&1 | sed 's/^no type: 6$/no type: Reason6/')
want=$'no type: Reason6\nfree returned\nheld returned\nclosing free\ndone'
[ "$got" = "$want" ] || fail "the dialogues did $got, not $want"
