# A dialogue without a modal style returns from OpenDialog at once and
# stays open until it is closed; a modal one returns once closed: without
# a user at once, on the X server when the user closes it (through the
# window manager's close, given by XTest). CreateDialog without a dialogue
# type answers the close reason 6 (Reason6) and opens nothing.
app=$(own dialogues.yobj)
if [ "$mode" = headless ]; then
  "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
  status=$?
else
  "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt" &
  pid=$!
  "$X_INPUT" shown held || fail "the modal dialogue held was not shown"
  [ -f "$(dirname "$app")/dialogues.txt" ] && grep -q "held returned" "$(dirname "$app")/dialogues.txt" &&
    fail "OpenDialog of the modal dialogue returned while it was shown"
  "$X_INPUT" close held || fail "x_input could not close held"
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "the application did not end: $(cat "$(dirname "$app")/dialogues.txt")"; }
  wait "$pid"; status=$?
fi
[ "$status" = 0 ] || fail "wym exited with $status: $(cat "$out/stderr.txt")"
got=$(cat "$(dirname "$app")/dialogues.txt" 2>&1 | sed 's/^no type: 6$/no type: Reason6/')
want=$'no type: Reason6\nfree returned\nheld returned\nclosing free\ndone'
[ "$got" = "$want" ] || fail "the dialogues did $got, not $want"
