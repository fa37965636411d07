# GetInteger reads a member holding a Float (12.75) as an Int, cut toward
# zero (12); LoadText answers the whole text of a file it finds.
app=$(own reading.yobj)
run 0 "$app"
printf 'number 12\ntext [a note]\n' >"$out/want.txt"
diff "$out/want.txt" "$out/reading.txt" >"$out/diff.txt" || fail "reading.txt differs: $(cat "$out/diff.txt")"
