# Places and sizes of drawables in a container 300 x 200 pixels: x Right
# of a 40-pixel object is 260, Center 130, AtLeft -40 (AtTop -20, Bottom
# 180 for a height of 20); a width of 50% is half the container's (150),
# a height of 25% a quarter (50); a box is hit on its left and top edges
# and not a pixel beyond its right edge; Move moves by, Resize
# sizes; RaiseOne and LowerOne move a child one step in the order of the
# children (the last one in front), Raise and Lower to its end; a hidden
# drawable is not hit.
app=$(own layout.yobj)
run 0 "$app"
[ -f "$out/layout.txt" ] || fail "the application wrote no layout.txt"
cat > "$out/want.txt" <<'TEXT'
right 260 0
middle 130 180
before -40 -20
half 150 50
edges True False
moved 110 105
resized 110 105 60 40
raised one whole
lowered one note
lowered card
raised card
hidden True False
shown False True
TEXT
diff "$out/want.txt" "$out/layout.txt" >"$out/diff.txt" || fail "layout.txt differs: $(cat "$out/diff.txt")"
