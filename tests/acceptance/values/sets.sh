# Sets and enumerations declared in a script: a set's text is its members
# in their order in brackets, "(Red,Blue)"; "has" holds when every member
# of the right side is in the left one; "+" joins sets and "-" takes
# members away; an empty set writes nothing between its brackets; an
# enumeration counts on from the last given value (Medium = 5, Large 6),
# is written by its name; "++" adds one while a greater enumerator exists
# (it stays at the last), "--" subtracts one while a smaller one exists:
# Medium (5) - 1 is 4, which names no enumerator and writes nothing.
app=$(own sets.yobj)
run 0 "$app"
[ -f "$out/sets.txt" ] || fail "the application wrote no sets.txt"
cat > "$out/want.txt" <<'TEXT'
set (Red,Blue)
has True False False
union (Red,Green,Blue)
difference (Red,Green)
empty [()]
enum Medium 5
next Large 6
last stays Large
back Medium
below [] 4
TEXT
diff "$out/want.txt" "$out/sets.txt" >"$out/diff.txt" || fail "sets.txt differs: $(cat "$out/diff.txt")"
