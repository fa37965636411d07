# Random numbers: Rand() lies in [0, 1]; RandNormal(a, sigma) is a itself
# when sigma is 0.01 or less (7 and 2.5), and otherwise lies within three
# spreads (sigma x 0.01) of a: RandNormal(10.0, 100.0) in [7, 13].
app=$(own distributions.yobj)
run 0 "$app"
printf 'outside 0\nfar 0\nfixed 7 2.5\n' >"$out/want.txt"
diff "$out/want.txt" "$out/distributions.txt" >"$out/diff.txt" || fail "distributions.txt differs: $(cat "$out/diff.txt")"
