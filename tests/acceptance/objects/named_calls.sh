# A call may name its parameters, in any order, for the engine's own
# methods as for a script's, naming each parameter without a default:
# GetChild(name = "shelf", type = "Object", searchdown = False),
# GetChild(searchdown = True, type = "Object", name = "shelf.last"),
# GetInteger(obj = "shelf.last", attr = "size"), GetTM2D(angle = 0,
# translate = shift, ...) with the neutral centre, scale and shear (a
# translation by (10, 20): (1, 2) goes to (11, 22) inches).
app=$(own named_calls.yobj)
run 0 "$app"
printf 'child shelf\npath last\nsize 3\nmoved (1056 pixel,2112 pixel)\n' >"$out/want.txt"
diff "$out/want.txt" "$out/named_calls.txt" >"$out/diff.txt" || fail "named_calls.txt differs: $(cat "$out/diff.txt")"
