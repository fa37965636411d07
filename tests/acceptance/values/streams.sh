# Streams: Length counts the elements; Append adds one, or "num" of them
# (a text given for three fills the first and leaves two empty); Remove
# takes out the element of that number (0 the first) and changes nothing
# for a number outside the stream; an array's Length is its size. A
# stream's text is its elements' texts (texts quoted, an empty one null),
# a run of equal ones written once with ";" and the run's length.
app=$(own streams.yobj)
run 0 "$app"
[ -f "$out/streams.txt" ] || fail "the application wrote no streams.txt"
cat > "$out/want.txt" <<'TEXT'
length 2
appended 3 ("a","b","c")
appended three 6 ("a","b","c","x",null;2)
removed 5 ("a","c","x",null;2)
kept 5
numbers 3 15 6
array 3 (1.5,2.5,3.5)
TEXT
diff "$out/want.txt" "$out/streams.txt" >"$out/diff.txt" || fail "streams.txt differs: $(cat "$out/diff.txt")"
