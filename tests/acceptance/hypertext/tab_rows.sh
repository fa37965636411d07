# Tab stops on every line of a paragraph: a tab moves x to the first of
# the paragraph style's stops, searched from the line's next-stop index,
# that does not lie left of x. Each line searches its own stops, so after
# a line break the second row's tab reaches the same stop of 150 pixels as
# the first row's.
mkdir -p "$out/shots"
WYM_HEADLESS_SHOTS="$out/shots" WYM_TIMEOUT_MS=30000 run 0 "$(own tab_rows.yobj)"
shot="$out/shots/Rows.ppm"
# "band <top> <bottom> <left> <left of the ink right of x 100>" for each
# run of rows with blue text.
shot_pixels "$shot" | awk '
  $1 == "size" { w = $2; h = $3; next }
  { x = $1; y = $2; r = $3; g = $4; b = $5
    if (b > r + 50 && b > g + 50) { blue[y] = 1; if (!(y in bl) || x < bl[y]) bl[y] = x
                                    if (x >= 100 && (!(y in b2) || x < b2[y])) b2[y] = x } }
  END {
    for (y = 0; y <= h; y++) {
      if ((y in blue) && !open) { open = 1; top = y; l = bl[y]; s = 100000 }
      if (y in blue) { if (bl[y] < l) l = bl[y]; if ((y in b2) && b2[y] < s) s = b2[y] }
      if (!(y in blue) && open) { open = 0; print "band", top, y - 1, l, s } } }' >"$out/found.txt"
# 100000 for the second column's left: no text at all right of x 100.
cat "$out/found.txt"
[ "$(grep -c '^band' "$out/found.txt")" -eq 2 ] || fail "expected two rows of text: $(cat "$out/found.txt")"
read -r _ _ _ l1 s1 < <(sed -n 1p "$out/found.txt")
read -r _ _ _ l2 s2 < <(sed -n 2p "$out/found.txt")
[ "$l1" -le 3 ] && [ "$l2" -le 3 ] || fail "the rows start at $l1 and $l2, not at the left edge"
[ "$s1" -ge 150 ] && [ "$s1" -le 154 ] || fail "the first row's second column stands at $s1, not at the tab stop 150"
[ "$s2" -ge 150 ] && [ "$s2" -le 154 ] || fail "the second row's second column stands at $s2, not at the tab stop 150"
