# Rename: 0 for the name the object has, -1 (name kept) for a sibling's
# name, 1 for a new one with its leading blanks skipped. Create makes a
# child of the named class that GetChild finds by name; IsObjectOf and
# IsInstanceOf are one test, true for its class and its base classes.
app=$(own renaming.yobj)
own Crate.ycls >/dev/null
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
status=$?
[ "$status" = 0 ] || fail "wym exited with $status: $(cat "$out/stderr.txt")"
want="same 0, sibling's -1 jar, new 1 pot, created Crate True True True True 3"
got=$(cat "$(dirname "$app")/names.txt" 2>&1)
[ "$got" = "$want" ] || fail "the names gave '$got', not '$want'"
