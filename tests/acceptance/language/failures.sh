# Run-time failures of statements: reported on standard error and in the
# error log, each with its place, by the braced block that holds the
# failing statement, which goes on with its next statement; the player
# ends with status 1.
app=$(own failures.yobj)
WYM_TIMEOUT_MS=5000 "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
got=$?
[ "$got" -eq 1 ] || fail "exit status $got, expected 1 after run-time reports: $(cat "$out/stderr.txt")"
expected='next in block
for passes 3
while passes 1
went on in method
after method 3'
[ "$(cat "$out/failures.txt")" = "$expected" ] || fail "failures.txt holds: $(cat "$out/failures.txt")"
grep -q "Run-time Script Exception Report" "$out/stderr.txt" || fail "no run-time report on standard error"
log="$WYM_WORKDIR/work/error.log"
[ -f "$log" ] || fail "no error log at $log"
# The first failure is the index of line 37 inside the braced block.
head -2 "$log" | grep -q '^in the statement at line 37, column [0-9]* of "[^"]*failures.yobj"' ||
  fail "the error log does not place the first failure at line 37: $(head -3 "$log")"
# The block's statement, the while loop and the method's statement are
# reported; the for loop's failing passes are not.
n=$(grep -c '^Run-time Script Exception Report' "$log")
[ "$n" -eq 3 ] || fail "$n run-time reports in the error log, expected 3: $(cat "$log")"
