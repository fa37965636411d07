# Layout of a hypertext page, read off the picture the window leaves:
# - linked text takes the hypertext's link_color and, by the default
#   link_deco {Underline}, an underline in the same colour (no ldeco_color
#   given, so the decoration takes the text colour);
# - text without a colour of its own takes text_color;
# - a centred paragraph's line stands in the middle of the band
#   ((right limit - end x) x 0.5 + left limit);
# - begin_indent moves a paragraph's left limit from the hypertext's left edge;
# - a tab moves the text after it to the paragraph's next tab stop (each
#   row of the table is a paragraph with the same stop);
# - an embedded picture is set into the text at the line's start, below
#   the lines before it, at its own size.
mkdir -p "$out/shots"
cp "$fixtures/green_block.bmp" "$out/"
WYM_HEADLESS_SHOTS="$out/shots" WYM_TIMEOUT_MS=30000 run 0 "$(own page_layout.yobj)"
shot="$out/shots/Page.ppm"
# One line per finding: "band <top> <bottom> <left> <right> <second column's left>"
# for each run of rows with blue text, "red <count> <widest row> <its
# left> <its right> <top> <bottom>", "green <count> <left> <right> <top> <bottom>".
shot_pixels "$shot" | awk '
  $1 == "size" { w = $2; h = $3; next }
  { x = $1; y = $2; r = $3; g = $4; b = $5
    if (b > r + 50 && b > g + 50) { blue[y] = 1; if (!(y in bl) || x < bl[y]) bl[y] = x; if (x > br[y]) br[y] = x
                                    if (x >= 100 && (!(y in b2) || x < b2[y])) b2[y] = x; if (x < 100 && x > b1r[y]) b1r[y] = x }
    if (r > g + 60 && r > b + 60) { reds++; rc[y]++; if (!(y in rl) || x < rl[y]) rl[y] = x; if (x > rr[y]) rr[y] = x
                                    if (!rtop_set || y < rtop) { rtop = y; rtop_set = 1 } if (y > rbot) rbot = y }
    if (g > r + 60 && g > b + 60) { greens++; if (!gs || x < gl) gl = x; if (x > gr) gr = x
                                    if (!gs || y < gt) gt = y; if (y > gb) gb = y; gs = 1 } }
  END {
    for (y = 0; y <= h; y++) {
      if ((y in blue) && !open) { open = 1; top = y; l = bl[y]; rt = br[y]; s = 100000 }
      if (y in blue) { if (bl[y] < l) l = bl[y]; if (br[y] > rt) rt = br[y]; if ((y in b2) && b2[y] < s) s = b2[y] }
      if (!(y in blue) && open) { open = 0; print "band", top, y - 1, l, rt, s }
    }
    best = -1; for (y in rc) if (rc[y] > best) { best = rc[y]; by = y }
    print "red", reds + 0, best, rl[by], rr[by], rtop, rbot
    print "green", greens + 0, gl, gr, gt, gb }' >"$out/found.txt"
# 100000 for the second column's left: no text at all right of x 100.
cat "$out/found.txt"
bands=$(grep -c '^band' "$out/found.txt")
[ "$bands" -eq 4 ] || fail "expected four lines of blue text (centred, indented, two table rows), found $bands: $(cat "$out/found.txt")"
read -r _ reds widest ul ur rtop rbot < <(grep '^red' "$out/found.txt")
# The link is red, and its underline a red row across the whole link.
[ "$reds" -ge 100 ] || fail "the link shows $reds points of link_color (200, 0, 0)"
[ $((ur - ul)) -ge 60 ] && [ "$widest" -ge $(((ur - ul) * 9 / 10)) ] ||
  fail "no underline across the link: its fullest red row has $widest points from $ul to $ur"
# Every band of blue text lies below the link.
read -r _ t1 b1 l1 r1 _ < <(grep '^band' "$out/found.txt" | sed -n 1p)
read -r _ t2 b2 l2 r2 _ < <(grep '^band' "$out/found.txt" | sed -n 2p)
read -r _ t3 b3 l3 r3 s3 < <(grep '^band' "$out/found.txt" | sed -n 3p)
read -r _ t4 b4 l4 r4 s4 < <(grep '^band' "$out/found.txt" | sed -n 4p)
[ "$t1" -gt "$rbot" ] || fail "the centred line (rows $t1-$b1) does not follow the link (rows $rtop-$rbot)"
# Centred in the 400 pixels of the frame.
mid=$(((l1 + r1) / 2))
[ "$mid" -ge 196 ] && [ "$mid" -le 204 ] || fail "the centred line spans $l1-$r1: its middle $mid is not the frame's 200"
[ "$l1" -gt 100 ] || fail "the centred line starts at $l1, near the left edge"
# Indented by 60 pixels (a glyph's own side bearing may add a pixel or two).
[ "$l2" -ge 60 ] && [ "$l2" -le 64 ] || fail "the indented line starts at $l2, not at its begin_indent of 60 pixels"
# The table: both rows start at the left edge and their second column at the stop.
[ "$l3" -le 3 ] && [ "$l4" -le 3 ] || fail "the table's rows start at $l3 and $l4, not at the left edge"
[ "$s3" -ge 150 ] && [ "$s3" -le 154 ] || fail "the table's first row has its second column at $s3, not at the tab stop 150"
[ "$s4" -ge 150 ] && [ "$s4" -le 154 ] || fail "the table's second row has its second column at $s4, not at the tab stop 150"
[ "$t4" -gt "$b3" ] || fail "the table's second row (rows $t4-$b4) is not below its first (rows $t3-$b3)"
# The picture: 40 x 30 points of green at the left edge, below the table.
read -r _ greens gl gr gt gb < <(grep '^green' "$out/found.txt")
[ "$greens" -eq 1200 ] || fail "the picture shows $greens green points, not 40 x 30 = 1200"
[ "$gl" -le 1 ] && [ $((gr - gl)) -eq 39 ] && [ $((gb - gt)) -eq 29 ] || fail "the picture covers x $gl-$gr, y $gt-$gb"
[ "$gt" -gt "$b4" ] || fail "the picture (from row $gt) is not below the table (to row $b4)"
