# A call with named arguments names every parameter that has no default;
# one that leaves such a parameter out fails, even as the initial value of a
# local: the run-time report is made, standard error says which method and
# parameter, the run ends with status 1, and no box is shown. The body goes
# on after the failed statements and writes its answers.
app=$(own message_boxes_named.yobj)
answers="$(dirname "$app")/answers.txt"
WYM_DIALOG_ANSWER=1 "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
status=$?
[ "$status" = 1 ] || fail "wym exited with $status, not 1: $(cat "$out/stderr.txt")"
grep -qF 'MessageBox: parameter "enteract" has no default and is not named' "$out/stderr.txt" ||
  fail "standard error does not name the parameter left out: $(cat "$out/stderr.txt")"
grep -qF 'at line 16, column 28' "$out/stderr.txt" || fail "standard error does not say where the call stands: $(cat "$out/stderr.txt")"
for text in "Copy notes.txt to backup?" "Keep %s as it is?" "no_such_page"; do
  if grep -qF -- "$text" "$out/stderr.txt"; then fail "a box showed \"$text\": $(cat "$out/stderr.txt")"; fi
done
[ -f "$answers" ] || fail "the body did not go on after the failed calls"
