# Literals: 017 is octal 15, 0x1F is 31, 0x10000 a whole number; 3f a
# float; "\x41" is "A", a backslash before a letter that is no escape
# stays with that letter, "\t" and "\n" are one character each; an array
# of 4 given (1, 2) is 1, 2 and zeros, one of 3 given (0 ; 3) three zeros
# (written with equal neighbours as one run: "(1,2,0;2)", "(0;3)").
app=$(own literals.yobj)
run 0 "$app"
[ -f "$out/literals.txt" ] || fail "the application wrote no literals.txt"
cat > "$out/want.txt" <<'TEXT'
numbers 15 31 65536 0
float 1.5
escapes [aAb] [back\qslash] [4]
arrays (1,2,0;2) (0;3) 0
TEXT
diff "$out/want.txt" "$out/literals.txt" >"$out/diff.txt" || fail "literals.txt differs: $(cat "$out/diff.txt")"
