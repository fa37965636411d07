# A Group has no box of its own: Width() and Height() answer the client
# size of its desk (300 x 200), and its bounds are that size from the
# desk's client corner (0, 0), not the union of its children (a at 10, 10
# 20 x 20, b at 50, 40 30 x 10, a hidden c far off).
app=$(own group_size.yobj)
run 0 "$app"
printf 'size 300 200\nbounds (0 pixel,0 pixel,300 pixel,200 pixel)\n' >"$out/want.txt"
diff "$out/want.txt" "$out/group_size.txt" >"$out/diff.txt" || fail "group_size.txt differs: $(cat "$out/diff.txt")"
