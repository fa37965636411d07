# A modal dialogue of the application answers how it was closed: the
# script's CloseDialog(Retry) answers Retry (2); Esc, which its style
# EnableEsc allows, keeps the reason it had, Cancel (1). Headless nobody
# can answer: each dialogue closes at once answering Cancel and says so on
# standard error ("<title>: no user to answer; closed").
if [ "$mode" = headless ]; then
  app=$(own reasons.yobj)
  WYM_TIMEOUT_MS=5000 run 0 "$app"
  expect_text "Retry box: no user to answer; closed"
  expect_text "Escape box: no user to answer; closed"
  expect_written "$out/reasons.txt" "first:Int=1;"
  expect_written "$out/reasons.txt" "second:Int=1;"
else
  cp "$fixtures/reasons_box.yobj" "$out/"
  start_player reasons.yobj
  shown "Retry box" >/dev/null
  sleep 0.3
  input key "Retry box" r
  input gone "Retry box" || fail "r left the first dialogue open"
  shown "Escape box" >/dev/null
  sleep 0.3
  input key "Escape box" Escape
  input gone "Escape box" || fail "Esc left the second dialogue open"
  finish 0
  expect_written "$out/reasons.txt" "first:Int=2;"
  expect_written "$out/reasons.txt" "second:Int=1;"
fi
