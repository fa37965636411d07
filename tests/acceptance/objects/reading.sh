# GetInteger reads a member holding a text that converts ("12") as that
# number; LoadText answers the whole text of a file it finds.
app=$(own reading.yobj)
run 0 "$app"
printf 'number 12\ntext [a note]\n' >"$out/want.txt"
diff "$out/want.txt" "$out/reading.txt" >"$out/diff.txt" || fail "reading.txt differs: $(cat "$out/diff.txt")"
