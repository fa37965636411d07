# A looping animation never ends by itself: it still runs after many
# rounds, Start while it runs changes nothing, and Stop ends it, raising
# OnKPAnimationStop on its actor.
app=$(own loops.yobj)
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
status=$?
[ "$status" = 0 ] || fail "wym exited with $status: $(cat "$out/stderr.txt")"
want="running True, after Start True: stop spin False, after Stop False"
got=$(cat "$(dirname "$app")/loops.txt" 2>&1)
[ "$got" = "$want" ] || fail "the animation went '$got', not '$want'"
