# A frame that holds the keyboard moves its selection with the keys: Down
# with nothing selected chooses the first child, Down and Up the next and
# the previous, End the last, Home the first; each choice raises
# OnSelectChanged with that child alone selected. The user presses the
# frame (below its children) and the keys through XTest.
[ "$mode" = x11 ] || return 0
app=$(own select_keys.yobj)
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt" &
pid=$!
"$X_INPUT" shown Chooser || fail "the window Chooser was not shown"
"$X_INPUT" click Chooser 60 100 || fail "x_input could not click the frame"
sleep 0.3
: > "$(dirname "$app")/keys.txt"
for key in Down Down Up End Home q; do
  "$X_INPUT" key Chooser "$key" || fail "x_input could not press $key"
  sleep 0.3
done
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "the application did not end: $(cat "$(dirname "$app")/keys.txt")"; }
wait "$pid"; status=$?
[ "$status" = 0 ] || fail "wym exited with $status: $(cat "$out/stderr.txt")"
want=$'red\ngreen\nred\nblue\nred\nend'
got=$(cat "$(dirname "$app")/keys.txt" 2>&1)
[ "$got" = "$want" ] || fail "the keys chose $(echo "$got" | tr '\n' '|'), not $(echo "$want" | tr '\n' '|')"
