# A Group moved by (10, 5) moves every child by (10, 5) from its own
# place (a from 10, 10 to 20, 15; b from 50, 40 to 60, 45), while the
# group itself stays at (0, 0).
app=$(own groups.yobj)
run 0 "$app"
[ -f "$out/groups.txt" ] || fail "the application wrote no groups.txt"
printf 'a 20 15\nb 60 45\ngroup 0 0\n' >"$out/want.txt"
diff "$out/want.txt" "$out/groups.txt" >"$out/diff.txt" || fail "groups.txt differs: $(cat "$out/diff.txt")"
