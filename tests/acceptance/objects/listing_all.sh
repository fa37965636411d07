# A "*.*" among the extensions of a filter gives every file once, and, as
# with every filter, the engine's index files ("_dir.yspc") are left out.
app=$(own listing_all.yobj)
run 0 "$app"
printf 'every a.AVI b.txt c.png\n' >"$out/want.txt"
diff "$out/want.txt" "$out/listing_all.txt" >"$out/diff.txt" || fail "listing_all.txt differs: $(cat "$out/diff.txt")"
