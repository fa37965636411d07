# A script that does not compile is not run: the player exits with status
# 1, prints the errors on standard error and appends them to the error log
# (work/error.log of the system folder) as a header 'In File "<file>": ...'
# and one line a problem, a tab, "error at (<line>,<column>): " and its
# code (a line of its own, or any line where the text
# runs on). Each application below has one mistake on a known line; none may
# write the file its enter block writes.
log="$WYM_WORKDIR/work/error.log"
while read -r name line key; do
  rm -f "$out/ran.txt" "$out/$name.yobj"
  cp "$fixtures/errors/$name.yobj" "$out/$name.yobj"
  run 1 "$out/$name.yobj"
  [ -f "$out/ran.txt" ] && fail "$name: the application ran although it does not compile"
  [ -f "$log" ] || fail "$name: no error log $log"
  grep -q "^In File \".*$name.yobj\": " "$log" || fail "$name: the error log names no file $name.yobj: $(cat "$log")"
  grep -qP "^\terror at \($line,[0-9]+\): $key\b" "$log" || fail "$name: the error log has no $key on line $line: $(cat "$log")"
  grep -qF "$key" "$out/stderr.txt" || fail "$name: standard error lacks $key"
done <<'TABLE'
name 5 NameNotDefined
paren 6 RParentExpected
hex 6 HexNumErr1
class 4 ClassExpected
twice 5 NameAlreadyDefined
param 7 ParaNameExpected
defaults 11 CaseDefaultOverlap
overlap 10 CaseValueOverlap
after 6 Syntax
string [0-9]+ StrNonClose
TABLE
