# With NoEscQuit in the application's app_style, Escape does not close its
# window: OnEscape hears the key and the window stays until "q" quits.
# The keys come through XTest.
[ "$mode" = x11 ] || return 0
app=$(own escape_kept.yobj)
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt" &
pid=$!
"$X_INPUT" shown Kept || fail "the window Kept was not shown"
for key in Escape Escape q; do
  "$X_INPUT" key Kept "$key" || fail "x_input could not press $key"
  sleep 0.3
done
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid"
  fail "the application did not end after Escape Escape q: $(tr '\n' ' ' < "$(dirname "$app")/escape.txt")"
fi
wait "$pid"
got=$(tr '\n' ',' < "$(dirname "$app")/escape.txt" 2>&1)
[ "$got" = "escape,escape,q," ] || fail "the keys gave $got, not escape,escape,q,"
