# Typed values: the text of lengths (pixels "20p", shares "50%", plain
# lengths in the application's unit, pixels by default: "96 pixel" for an
# inch; edges by name), points of 1/72.27 inch, whole numbers (the
# remainder takes the dividend's sign, "<<" shifts right and ">>" left),
# Bytes that wrap at 256 (an Int plus a Byte is a Byte), reals, texts
# compared with regard to case, truth values and keys named Key_<name>
# (Esc 4, F10 0x10000009, Enter 2, Left 9; a character is its code).
app=$(own scalars.yobj)
run 0 "$app"
[ -f "$out/scalars.txt" ] || fail "the application wrote no scalars.txt"
cat > "$out/want.txt" <<'TEXT'
20p|-10p|50%|96 pixel|38 pixel|AtRight|Center|96 pixel
pixels 96 96 20 38
millimetres 25.4 25
ints -1 3 0 8 2
bytes 44 0
reals 3.5 1500 1
texts abcdef True False True
char A 6
bools True False False True
keys 4 268435465 2 9 113
TEXT
diff "$out/want.txt" "$out/scalars.txt" >"$out/diff.txt" || fail "scalars.txt differs: $(cat "$out/diff.txt")"
