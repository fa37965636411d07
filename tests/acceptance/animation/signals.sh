# Objects wake in the order they began to wait: Wake without an object
# wakes the first and takes it off the list, and does nothing once none
# waits; WakeAll wakes every entry, an object that waited twice twice;
# Wake with an object wakes it whether it waits or not; FirstWaiting and
# NextWaiting walk the list and then answer none. OnSignalWake gets the
# signal.
app=$(own signals.yobj)
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
status=$?
[ "$status" = 0 ] || fail "wym exited with $status: $(cat "$out/stderr.txt")"
want=$'waiting: a b - -\nfirst wake: a\nsecond wake: b:bell\nthird wake:\nall: c c\na by name: a\nall again:'
got=$(cat "$(dirname "$app")/signals.txt" 2>&1)
[ "$got" = "$want" ] || fail "the signal went $(echo "$got" | tr '\n' '|'), not $(echo "$want" | tr '\n' '|')"
