# The evaluator: enumerations count on from the last given value;
# parameters take their first values when left off from the end or
# when others are given by name, in any order; recursion; a return leaves nested
# loops; a switch runs one clause (ranges "1 .. 3", lists "4, 6");
# a = b = c; a - b - c groups to the left; compound assignments and
# increments (the suffix form yields the old value); "||" and "&&" do not
# evaluate a right side they do not need; break ends the innermost loop,
# a labelled break the labelled one; continue in a for runs its step;
# do runs once before its test; foreach over streams, texts and children.
app=$(own statements.yobj)
run 0 "$app"
[ -f "$out/statements.txt" ] || fail "the application wrote no statements.txt"
cat > "$out/want.txt" <<'TEXT'
enum 6 Blue
calls 12 20 20 7
recursion 720
nested return 37
switch low even five other
chain 4 4 3
increments 3 4 5
compound 6
or taken
short circuit 0
break 6
continue 9 6
labelled 3 0
do 11
foreach one.two.three. a-b-c- abc 0
array 8 (3,1,4,1,5)
TEXT
diff "$out/want.txt" "$out/statements.txt" >"$out/diff.txt" || fail "statements.txt differs: $(cat "$out/diff.txt")"
