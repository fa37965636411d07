# Matrix values: a literal "[rows, columns] (elements)" with "element;n"
# repeating an element n times (cut at the end of the matrix), "{ }" read
# in place of "( )", and the text form that writes equal neighbours as
# one run: "[1, 3] ( \n\t\t 5;2,\n\t\t7,\n\t\t)" for an IntMatrix,
# "[ 2 , 2 ] ( \n\t\t ( 1, 2 );4,\n\t\t)" for four equal points.
app=$(own matrices.yobj)
run 0 "$app"
[ -f "$out/matrices.txt" ] || fail "the application wrote no matrices.txt"
printf '%b' '[1, 3] ( \n\t\t 5;2,\n\t\t7,\n\t\t)\n' \
  '[ 2 , 2 ] ( \n\t\t ( 1, 2 );4,\n\t\t)\n' \
  '[2, 2] ( \n\t\t 1,\n\t\t2,\n\t\t3,\n\t\t4,\n\t\t)\n' \
  '[ 1 , 2 ] ( \n\t\t ( 3, 4 );2,\n\t\t)\n' >"$out/want.txt"
diff "$out/want.txt" "$out/matrices.txt" >"$out/diff.txt" || fail "matrices.txt differs: $(cat -A "$out/diff.txt")"
