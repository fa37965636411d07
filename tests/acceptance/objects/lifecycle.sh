# Every object hears its enter block once it has been made, its children
# first, and its exit block when the application ends, its children first
# and the last child first.
app=$(own lifecycle.yobj)
rm -f "$(dirname "$app")/lifecycle.txt"
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
status=$?
[ "$status" = 0 ] || fail "wym exited with $status: $(cat "$out/stderr.txt")"
want=$'enter first\nenter second\nenter outer\nenter last\nenter Life\nexit last\nexit second\nexit first\nexit outer\nexit Life'
got=$(cat "$(dirname "$app")/lifecycle.txt" 2>&1)
[ "$got" = "$want" ] || fail "the blocks ran $(echo "$got" | tr '\n' '|'), not $(echo "$want" | tr '\n' '|')"
