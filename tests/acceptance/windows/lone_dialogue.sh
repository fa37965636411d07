# A modal dialogue under a plain object holds OpenDialog until the user
# closes it (the window manager's close, given through XTest); only then
# does the script go on.
[ "$mode" = x11 ] || return 0
app=$(own lone_dialogue.yobj)
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt" &
pid=$!
"$X_INPUT" shown ask || { kill "$pid"; fail "the dialogue ask was not shown: $(cat "$(dirname "$app")/lone.txt")"; }
sleep 0.3
grep -q returned "$(dirname "$app")/lone.txt" && fail "OpenDialog returned while the dialogue was shown"
"$X_INPUT" close ask || fail "x_input could not close ask"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "the application did not end: $(cat "$(dirname "$app")/lone.txt")"; }
wait "$pid"; status=$?
[ "$status" = 0 ] || fail "wym exited with $status: $(cat "$out/stderr.txt")"
got=$(cat "$(dirname "$app")/lone.txt" 2>&1)
[ "$got" = $'opening\nreturned' ] || fail "the dialogue went $got"
