# "OpenDialog" of a modal dialogue (the default style is Modal) runs the
# message loop until the dialogue closes: the caller waits while timers go
# on. Esc closes a dialogue whose style has EnableEsc. On the headless back
# end nobody can answer: the dialogue opens, closes at once and says so on
# standard error ("<title>: no user to answer; closed").
if [ "$mode" = headless ]; then
  app=$(own dialogue_wait.yobj)
  WYM_TIMEOUT_MS=5000 run 0 "$app"
  expect_text "Ask: no user to answer; closed"
  expect_written "$out/order.txt" 'order:String="opened returned ";'
else
  start_player dialogue_wait.yobj
  shown Holder >/dev/null
  shown Ask >/dev/null
  # The clock of the window ran while the dialogue was open, and the
  # caller had not come back.
  for _ in $(seq 100); do [ -f "$out/waiting.txt" ] && break; sleep 0.1; done
  expect_written "$out/waiting.txt" 'ticks:Int=1;'
  expect_written "$out/waiting.txt" 'order:String="opened ";'
  [ -f "$out/order.txt" ] && fail "OpenDialog came back before the dialogue closed: $(cat "$out/order.txt")"
  sleep 0.3
  input key Ask Escape
  input gone Ask || fail "Esc left the dialogue open"
  finish 0
  expect_written "$out/order.txt" 'order:String="opened returned ";'
fi
