# Text editor: a new editor is empty; SetText replaces the text and
# GetTextinput answers every line followed by a line feed, the last one
# too; OpenText reads a file whole. Keys typed into the editor go into its
# text.
check_methods() {
  f="$out/editor.txt"
  expect_written "$f" 'empty_at_start:String="empty";'
  [ -f "$out/joined.txt" ] && [ "$(od -c "$out/joined.txt" | head -n 2)" = "$(printf 'one\ntwo\n' | od -c | head -n 2)" ] ||
    fail "GetTextinput after SetText(\"one\\ntwo\") answers: $(od -c "$out/joined.txt" 2>&1 | head -n 2)"
  expect_written "$f" 'empty_after:String="filled";'
  cmp -s "$out/from_file.txt" "$fixtures/notes.txt" || fail "OpenText gives: $(od -c "$out/from_file.txt" 2>&1 | head -n 3)"
}
if [ "$mode" = headless ]; then
  app=$(own editor.yobj)
  cp "$fixtures/notes.txt" "$out/"
  WYM_TIMEOUT_MS=1500 "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
  got=$?
  [ "$got" -eq 124 ] || fail "exit status $got, expected 124 (nobody types)"
  check_methods
else
  cp "$fixtures/notes.txt" "$out/"
  start_player editor.yobj
  shown "Editor"
  for _ in $(seq 100); do grep -q empty_after "$out/editor.txt" 2>/dev/null && break; sleep 0.1; done
  check_methods
  input click "Editor" 100 40
  input key "Editor" h
  input key "Editor" i
  finish 0
  expect_written "$out/editor.txt" 'typed:String="hi";'
fi
