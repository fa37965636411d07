# The application's members set in the body of its window object reach the
# application object, from the source file and from its compiled twin
# alike; the twin codes the settings (their text is not kept in it).
app=$(own app_members.yobj)
twin="$out/app_members.yexe"
"$COMPILE_TWIN" "$app" "$twin" || fail "no compiled twin of $app"
grep -qF "(NoEscQuit)" "$twin" && fail "the twin keeps its body as source text"
log="$out/members.txt"
for file in "$app" "$twin"; do
  rm -f "$log"
  "$wym" "$file" >"$out/stdout.txt" 2>"$out/stderr.txt"
  status=$?
  [ "$status" = 0 ] || fail "$(basename "$file"): wym exited with $status: $(cat "$out/stderr.txt")"
  expect_written "$log" 'style:Any=(NoEscQuit);'
  expect_written "$log" 'title:Any="Harbour Lights";'
done
