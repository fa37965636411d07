# An animation without AutoStart waits for Start; played twice, its two
# sections end four times (the next section, then none, twice), and it
# stops at its 12th step, no longer running; then its next animation runs
# to the end of its one section and stops at its last step.
app=$(own repeats.yobj)
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
status=$?
[ "$status" = 0 ] || fail "wym exited with $status: $(cat "$out/stderr.txt")"
want="before False, started True: end>second end>- end>second end>- stop slide 12 False end>- stop after 2 False"
got=$(cat "$(dirname "$app")/repeats.txt" 2>&1)
[ "$got" = "$want" ] || fail "the animations went '$got', not '$want'"
