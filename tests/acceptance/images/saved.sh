# An image object written to a file leaves out a width or a height equal
# to its picture's own (they stay unset), and writes one that differs.
app=$(own saved.yobj)
convert -size 40x30 xc:'rgb(200,30,40)' -define png:exclude-chunk=bKGD "$out/red.png"
run 0 "$app"
[ -f "$out/same.txt" ] || fail "nothing written for the image of the picture's size"
grep -qE '^[[:space:]]*(width|height)[:=]' "$out/same.txt" && fail "the picture's own size was written: $(cat "$out/same.txt")"
expect_written "$out/same.txt" "red.png"
grep -qE '^[[:space:]]*width[:=]' "$out/wide.txt" || fail "the wider width was not written: $(cat "$out/wide.txt")"
grep -qE '^[[:space:]]*height[:=]' "$out/wide.txt" && fail "the picture's own height was written: $(cat "$out/wide.txt")"
true
