# A script accelerator runs its block when its key is pressed on the
# window: "ctrl+s" (the word in lower case too) for Ctrl+S. "ALT+S",
# "CTRL+" and "CTRL" add nothing, so Alt+S, Ctrl and a bare "s" run no
# block. The user's keys come through XTest; "q" ends the application.
[ "$mode" = x11 ] || return 0
app=$(own accelerators.yobj)
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt" &
pid=$!
"$X_INPUT" shown Keys || fail "the window Keys was not shown"
for key in Control_L+s Alt_L+s s Control_L Control_L+s q; do
  "$X_INPUT" key Keys "$key" || fail "x_input could not press $key"
  sleep 0.2
done
wait "$pid"; status=$?
[ "$status" = 0 ] || fail "wym exited with $status: $(cat "$out/stderr.txt")"
want=$'saved\nsaved\nend'
got=$(cat "$(dirname "$app")/keys.txt" 2>&1)
[ "$got" = "$want" ] || fail "the accelerators noted $got, not $want"
