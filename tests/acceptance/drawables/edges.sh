# A point on the right or on the bottom edge of a box is a hit (bounds
# included); MoveTo(100p, 100p) puts a drawable at 100, 100 pixels.
app=$(own edges.yobj)
run 0 "$app"
printf 'right True\nbottom True\nmoved to 100 100\n' >"$out/want.txt"
diff "$out/want.txt" "$out/edges.txt" >"$out/diff.txt" || fail "edges.txt differs: $(cat "$out/diff.txt")"
