# A thumbnail frame keeps the thumbnails of its folder in two files there:
# the index "img_ythumb.yspc", an IconImage object whose pixmap names the
# grid image "./img_ythumb.jpg" and which holds one ThumbSpec record a
# file, and the grid image itself, ten cells of 80 x 80 pixels a row and
# one row more than the files fill (three files: 800 x 80 pixels, grey
# where no thumbnail lies).
app=$(own thumbs.yobj)
mkdir -p "$out/pictures"
convert -size 40x40 xc:'rgb(250,0,0)' "$out/pictures/a.png"
convert -size 60x30 xc:'rgb(0,250,0)' "$out/pictures/b.png"
convert -size 30x60 xc:'rgb(0,0,250)' "$out/pictures/c.png"
WYM_TIMEOUT_MS=20000 run 0 "$app"
index="$out/pictures/img_ythumb.yspc"
[ -f "$index" ] || fail "no thumbnail index: $(ls "$out/pictures")"
head -c 17 "$index" | grep -q '^object:IconImage' || fail "the index begins $(head -n 2 "$index")"
grep -q 'pixmap=.*\./img_ythumb\.jpg' "$index" || fail "the index names no grid image: $(head -n 4 "$index")"
[ "$(grep -c 'ThumbSpec' "$index")" -eq 3 ] || fail "the index holds $(grep -c ThumbSpec "$index") records: $(cat "$index")"
for n in a b c; do grep -q "filename.*\"$n\.png\"" "$index" || fail "no record of $n.png: $(cat "$index")"; done
grid="$out/pictures/img_ythumb.jpg"
[ -f "$grid" ] || fail "no grid image: $(ls "$out/pictures")"
[ "$(identify -format '%w %h' "$grid")" = "800 80" ] || fail "the grid image is $(identify -format '%w x %h' "$grid")"
# The last cell holds no thumbnail: the grey the grid starts with.
grey=$(convert "$grid" -format '%[fx:int(255*r+0.5)] %[fx:int(255*g+0.5)] %[fx:int(255*b+0.5)]' -crop 1x1+760+40 info:)
echo "$grey 192 192 192" | awk '{ for (i = 1; i <= 3; i++) { d = $i - $(i + 3); if (d < 0) d = -d; if (d > 6) exit 1 } }' ||
  fail "an empty cell of the grid shows $grey"
