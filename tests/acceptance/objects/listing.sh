# Listing a folder: the filter word "movies" stands for the movie kinds
# (a.AVI, in any case), "images" for the picture kinds; an empty filter lists every file, the
# engine's index files ("_dir.yspc") included, while the default filter
# leaves them out; all sorted without regard to case ("_" before letters). A path that does not
# exist as written is found again without regard to case.
app=$(own listing.yobj)
run 0 "$app"
[ -f "$out/listing.txt" ] || fail "the application wrote no listing.txt"
cat > "$out/want.txt" <<'TEXT'
movies a.AVI
images c.png
empty filter _dir.yspc a.AVI b.txt c.png
default a.AVI b.txt c.png
other case b.txt
TEXT
diff "$out/want.txt" "$out/listing.txt" >"$out/diff.txt" || fail "listing.txt differs: $(cat "$out/diff.txt")"
