# Key values: "Key_" names, characters and numbers give the engine's key
# numbers; names the engine has no key for are not key values, and a
# script naming one does not compile.
app=$(own key_names.yobj)
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
got=$?
[ "$got" -eq 0 ] || fail "exit status $got, expected 0: $(cat "$out/stderr.txt")"
expected='moves 9 10 11 12 13 16
edits 1 2 4 5 8 21 22
functions 9 15 True
plain 113 65'
[ "$(cat "$out/keys.txt")" = "$expected" ] || fail "keys.txt holds: $(cat "$out/keys.txt")"
[ ! -s "$out/stderr.txt" ] || fail "standard error: $(cat "$out/stderr.txt")"
# F16 is the last function key, "TabBack" no key name of a script, and the
# names keep their case.
for name in Key_F17 Key_TabBack Key_up; do
  sed "s/= Key_F16;/= $name;/" "$fixtures/key_names.yobj" >"$out/$name.yobj"
  "$wym" "$out/$name.yobj" >"$out/$name.stdout" 2>"$out/$name.stderr"
  got=$?
  [ "$got" -eq 1 ] || fail "$name: exit status $got, expected 1 (no such key)"
  grep -q "error at (25," "$WYM_WORKDIR/work/error.log" || fail "$name: the error log places no error on its line: $(cat "$WYM_WORKDIR/work/error.log")"
done
