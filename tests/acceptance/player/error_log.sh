# The error log, work/error.log of the engine's system folder: one entry
# per source that did not compile (its "In File" line, a line per error
# with its place and code after a tab, three empty lines), the same errors
# on standard error, exit status 1; the log starts again with the next
# load, so an application that runs cleanly leaves it without the old
# entry.
log="$WYM_WORKDIR/work/error.log"
bad=$(own typo.yobj)
"$wym" "$bad" >"$out/bad.stdout" 2>"$out/bad.stderr"
got=$?
[ "$got" -eq 1 ] || fail "a script that does not compile: exit status $got, expected 1"
[ -f "$log" ] || fail "no error log at $log"
head -1 "$log" | grep -q '^In File ".*typo.yobj": [0-9]* errors$' || fail "the log's first line: $(head -1 "$log")"
grep -q "$(printf '^\terror at (6,[0-9]*): NameNotDefined$')" "$log" || fail "no NameNotDefined at line 6 in the log: $(cat "$log")"
grep -q "$(printf '^\terror at (7,[0-9]*): NameNotDefined$')" "$log" || fail "no NameNotDefined at line 7 in the log: $(cat "$log")"
# Every line but the first is an error line or one of the three empty lines.
others=$(sed 1d "$log" | grep -v "$(printf '^\terror at ([0-9]*,[0-9]*): [A-Za-z0-9]*$')" | grep -c .)
[ "$others" -eq 0 ] || fail "the log holds more than its entry: $(cat "$log")"
[ "$(tail -3 "$log" | tr -d '\n')" = "" ] && [ "$(tail -4 "$log" | head -1)" != "" ] ||
  fail "the entry does not end with three empty lines"
grep -q 'error at (6,[0-9]*): NameNotDefined' "$out/bad.stderr" || fail "standard error lacks the error: $(cat "$out/bad.stderr")"
good=$(own show.yobj)
"$wym" "$good" >"$out/good.stdout" 2>"$out/good.stderr"
got=$?
[ "$got" -eq 0 ] || fail "the clean application: exit status $got, expected 0"
! grep -q "typo.yobj" "$log" 2>/dev/null || fail "the log still holds the old entry after a clean load: $(cat "$log")"
