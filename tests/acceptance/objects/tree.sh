# The object tree as a script reaches it: the order of children, names and
# renaming, paths of names, members read and written by name, copies and
# children made at run time.
app=$(own tree.yobj)
run 0 "$app"
[ -f "$out/tree.txt" ] || fail "the application wrote no tree.txt"
cat > "$out/want.txt" <<'TEXT'
children 3
first first
last last
before last middle
after middle last
after last nothing
parent shelf
anonymous True False
rename same 0
rename sibling -1 middle
rename new 1 centre
old name gone
new name found centre
path last of shelf
path with a dot shelf
missing component nothing
object by path centre
attribute 5
set by path 30
has method True False
copy copy 3 of Tree
copy apart 5 50
made made Object 4
is object True False
declared child kept
copy deleted
TEXT
diff "$out/want.txt" "$out/tree.txt" >"$out/diff.txt" || fail "tree.txt differs from what the tree must show: $(cat "$out/diff.txt")"
