# Compile errors of calls, declarations and statements: the application is
# not run, the player exits with status 1, and the error log names the
# error's code at its line (and, where the fault is one sign, its column).
# case             code                    line column
cases='
none_given         TooManyActualPara       6    -
too_many           RParentExpected         6    34
unknown_name       ParaNameExpected        6    -
member_twice       NameAlreadyDefined      6    -
result_differs     InterfaceDiffOutput     6    -
two_defaults       CaseDefaultOverlap      6    -
case_overlap       CaseValueOverlap        6    -
label_on_if        StatementLabel          6    -
foreach_no_in      InMissing               6    -
char_nan           CharWanted              6    -
'
log="$WYM_WORKDIR/work/error.log"
echo "$cases" | while read -r name code line column; do
  [ -n "$name" ] || continue
  cp "$fixtures/call_errors/$name.yobj" "$out/$name.yobj"
  "$wym" "$out/$name.yobj" >"$out/$name.stdout" 2>"$out/$name.stderr"
  got=$?
  [ "$got" -eq 1 ] || { echo "FAIL $name: exit status $got, expected 1"; continue; }
  first=$(grep -m1 "error at" "$log")
  case "$first" in
    *"error at ($line,"*"): $code"*) ;;
    *) echo "FAIL $name: first error \"$first\", expected $code at line $line"; continue ;;
  esac
  [ "$column" = - ] || case "$first" in
    *"error at ($line,$column): $code"*) ;;
    *) echo "FAIL $name: first error \"$first\", expected column $column" ;;
  esac
  grep -q "$code" "$out/$name.stderr" || echo "FAIL $name: standard error does not name $code"
done >"$out/failed.txt"
[ ! -s "$out/failed.txt" ] || fail "$(cat "$out/failed.txt")"
