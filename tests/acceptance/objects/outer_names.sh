# A method of a nested object and its enter block both see the objects
# around it by name: the application object, its members and methods, and
# the other children of the application; the nested object's own member
# hides the outer one of the same name.
app=$(own outer_names.yobj)
rm -f "$(dirname "$app")/names.txt"
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
status=$?
[ "$status" = 0 ] || fail "wym exited with $status: $(cat "$out/stderr.txt")"
want=$'enter: box outermost other\nmethod: box outermost other'
got=$(cat "$(dirname "$app")/names.txt" 2>&1)
[ "$got" = "$want" ] || fail "the names gave $got, not $want"
