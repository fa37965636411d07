# A Group has no box of its own: its size is the union of its children's
# boxes, a hidden child (after the first) left out (a at 10, 10 20 x 20
# and b at 50, 40 30 x 10: 70 x 40 from 10, 10).
app=$(own group_size.yobj)
run 0 "$app"
printf 'size 70 40\nbounds (10 pixel,10 pixel,70 pixel,40 pixel)\n' >"$out/want.txt"
diff "$out/want.txt" "$out/group_size.txt" >"$out/diff.txt" || fail "group_size.txt differs: $(cat "$out/diff.txt")"
