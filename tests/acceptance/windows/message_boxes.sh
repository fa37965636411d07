# A message box answers the number of the button chosen (0 for the first):
# WYM_DIALOG_ANSWER chooses one and the box's text is printed on standard
# error; headless without it, the first button answers. The text is the
# message formatted with the supplements when supp1 is given, and as
# written (its % kept) without them; with no text at all nothing opens and
# the answer is -1.
app=$(own message_boxes.yobj)
answers="$(dirname "$app")/answers.txt"
for answer in 1 ""; do
  rm -f "$answers"
  if [ -n "$answer" ]; then
    WYM_DIALOG_ANSWER=$answer "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
  else
    "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
  fi
  status=$?
  [ "$status" = 0 ] || fail "wym (answer '$answer') exited with $status: $(cat "$out/stderr.txt")"
  want="1 1 -1"
  [ -z "$answer" ] && want="0 0 -1"
  [ "$(cat "$answers" 2>&1)" = "$want" ] || fail "with answer '$answer' the boxes answered $(cat "$answers" 2>&1), not $want"
done
WYM_DIALOG_ANSWER=1 "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
for text in "Copy notes.txt to backup?" "Saved 100% of it"; do
  grep -qF -- "$text" "$out/stderr.txt" || fail "standard error does not show \"$text\": $(cat "$out/stderr.txt")"
done
