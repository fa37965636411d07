# File and folder built-ins: NewFolder answers 1 when it made the folder;
# CreateTextFile replaces "%s" by its supplements in turn (one left over
# stays) and appends with a mode other than "w", "w+" or "a"; ListFile lists every file by default
# and by extensions with a filter, sorted without regard to case; free
# names (numbered from 1 with "/", "Copy of <name>", the next number in
# the width of the name's digits); FindFile searches exactly <level>
# folders below; GetFileName/GetFileNameExt; FilePathCompare (1 inside,
# 0 the same in any case, -1 otherwise, -2 for an empty path); CopyFile
# makes the folders on the way; a folder's start file in its order.
app=$(own files.yobj)
run 0 "$app"
[ -f "$out/files.txt" ] || fail "the application wrote no files.txt"
cat > "$out/want.txt" <<'TEXT'
new folder 1 True False
list a.png B.txt c.txt shot07.png
txt B.txt c.txt
two kinds a.png B.txt c.txt shot07.png
indexed True
free copy Copy of c.txt
free number shot08.png
free unused new.txt
find below [c.txt] [] [c.txt]
name a.b.c a c []
compare 1 0 -1 -2
parent 0
absolute True False
copy True True
folders deep
start start.yobj
start game.yobj
TEXT
diff "$out/want.txt" "$out/files.txt" >"$out/diff.txt" || fail "files.txt differs: $(cat "$out/diff.txt")"
# The text written with supplements and appended to, and its copy.
for f in "$out/box/c.txt" "$out/box/deep/er/d.txt"; do
  [ "$(tr -d '\r' < "$f")" = "two x and y and %s+more" ] || fail "$f holds: $(cat "$f")"
done
