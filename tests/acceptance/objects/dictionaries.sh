# Dictionaries: items by name and their number; a map of texts replaced by
# a second SetMap of its key, nothing for a missing key or an empty text;
# saved, each mapping is a map node holding its text as map_string.
app=$(own dictionaries.yobj)
run 0 "$app"
[ -f "$out/dictionaries.txt" ] || fail "the application wrote no dictionaries.txt"
cat > "$out/want.txt" <<'TEXT'
items 3
lookup green
lookup missing nothing
map rot gruen
map replaced rouge
map missing []
map empty []
mappings 3
TEXT
diff "$out/want.txt" "$out/dictionaries.txt" >"$out/diff.txt" || fail "dictionaries.txt differs: $(cat "$out/diff.txt")"
words="$out/words.txt"
expect_written "$words" 'map_string="rouge";'
expect_written "$words" 'map_string="gruen";'
expect_written "$words" 'map_string="";'
[ "$(grep -c 'map_string=' "$words")" -eq 3 ] || fail "words.txt holds other than three mappings: $(cat "$words")"
