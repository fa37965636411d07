# ArrangeOrder orders an object's children after another's children,
# Reparent moves it under another parent, Rename renames it, and Clone
# makes a copy, with its values, under the name and parent given; FirstChild,
# NextChild, PrevChild, LastChild and ChildNumber see each change.
app=$(own rearranging.yobj)
own Crate.ycls >/dev/null
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
status=$?
[ "$status" = 0 ] || fail "wym exited with $status: $(cat "$out/stderr.txt")"
want=$'start: a b c (3)\nc before a: c a b (3)\nlast to cart: c a (2)\na renamed: c apple (2)\nc cloned: c apple c2 (3)\ncart: b, before apple: c, the copy holds 3'
got=$(cat "$(dirname "$app")/order.txt" 2>&1)
[ "$got" = "$want" ] || fail "the shelf went $(echo "$got" | tr '\n' '|'), not $(echo "$want" | tr '\n' '|')"
