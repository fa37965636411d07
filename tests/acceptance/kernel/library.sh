# Standard built-ins: StrSubString (start 3 alone gives "abcd", 3 to -1
# "def", 4 and 1 "bcde"), StrLastIndex/StrNextIndex/StrPrevIndex,
# StrInsert (an index past the end appends), StrReplace (an empty old
# gives the empty text, no new a copy), case and numbers; pi; rounding
# (Round takes the ceiling when both are as near: 2.5 gives 3, -2.5 -2);
# dates (2000-02-29 is weekday 2) and the time literals 1.5h, 90min,
# 5400s and 1:30 that all are 1 h 30 min; groups that hold an object once
# (inserting a member does not move it); global values ("" for a text
# of a global that holds none, 0 once forgotten).
app=$(own library.yobj)
run 0 "$app"
[ -f "$out/library.txt" ] || fail "the application wrote no library.txt"
cat > "$out/want.txt" <<'TEXT'
sub abcd def bcde abc
index 1 3 -1 3 0 -1
insert aXbc abcX abcX
replace ayybyy [] aXbX
case MIXED mixed 5
numbers 43 5
pi 3.14159
math 2 3 3 -2 4 9 3 4 1024
date 2000 2 29 2
time 1 30 True True True True
group c a b
in group True False
ends c b a
removed c a b
globals 3 Ann [] 0
forgotten 0
TEXT
diff "$out/want.txt" "$out/library.txt" >"$out/diff.txt" || fail "library.txt differs: $(cat "$out/diff.txt")"
