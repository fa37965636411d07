# Stop ends a looping animation with HideWhenStop, raising
# OnKPAnimationStop; its actor is hidden then, so the
# window shows its own grey where the red frame stood.
app=$(own hide_on_stop.yobj)
mkdir -p "$out/shots"
WYM_HEADLESS_SHOTS="$out/shots" "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
status=$?
[ "$status" = 0 ] || fail "wym exited with $status: $(cat "$out/stderr.txt")"
want="running True, after Start True: stop spin False, after Stop False"
got=$(cat "$(dirname "$app")/loops.txt" 2>&1)
[ "$got" = "$want" ] || fail "the animation went '$got', not '$want'"
got=$(shot_colours "$out/shots/Looper.ppm" 30 30  5 5 | tr '\n' '|')
want="128 128 128|128 128 128|"
[ "$got" = "$want" ] || fail "the window shows $got, not $want"
