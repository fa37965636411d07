# A call of the application's own method that leaves out a parameter
# without a default does not compile: the player exits with status 1 and
# the error log names MoreActualParaExpected at the call's line.
app=$(own short_call.yobj)
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
got=$?
[ "$got" -eq 1 ] || fail "exit status $got, expected 1: the call leaves out b"
grep -q 'error at (6,[0-9]*): MoreActualParaExpected' "$WYM_WORKDIR/work/error.log" ||
  fail "the error log: $(cat "$WYM_WORKDIR/work/error.log")"
