# Escape on the application's window closes it unless its app_style has
# NoEscQuit: OnWindowDestroy is asked first and keeps the window open by
# answering 0; once it answers 1 the window closes and the application
# ends by itself. The keys come through XTest.
[ "$mode" = x11 ] || return 0
app=$(own escape.yobj)
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt" &
pid=$!
"$X_INPUT" shown Guard || fail "the window Guard was not shown"
for key in Escape Escape; do
  "$X_INPUT" key Guard "$key" || fail "x_input could not press $key"
  sleep 0.3
done
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid"
  fail "the application did not end after Escape Escape: $(tr '\n' ' ' < "$(dirname "$app")/escape.txt")"
fi
wait "$pid"
got=$(tr '\n' ',' < "$(dirname "$app")/escape.txt" 2>&1)
[ "$got" = "asked 1,asked 2," ] || fail "the keys gave $got, not asked 1,asked 2,"
