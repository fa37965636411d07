# Walk steps: with OnGround the figure's middle is put at the ground
# height plus half its height, plus foot_offset; "OnFootChange" compares
# without the offset, so with foot_offset 2 it is raised on every step,
# with "altitude" the ground height plus half the figure's height (0 + 1).
# StepCallback raises "OnStep" after every step. Pause stops the steps
# while the timer goes on, Continue resumes them.
value() { sed -n "s/.*\t$1:Int=\(-*[0-9]*\);/\1/p" "$out/steps.txt"; }
check_steps() {
  f="$out/steps.txt"
  [ -f "$f" ] || fail "no steps.txt written"
  [ "$(value before_pause)" -ge 1 ] || fail "no step in 600 ms of 50 ms steps"
  [ "$(value feet_before_pause)" = "$(value before_pause)" ] || fail "$(value feet_before_pause) foot changes in $(value before_pause) steps"
  [ "$(value after_pause)" = "$(value before_pause)" ] || fail "steps went on while paused: $(value before_pause), then $(value after_pause)"
  [ "$(value after_continue)" -gt "$(value after_pause)" ] || fail "no steps after Continue"
  expect_written "$f" 'altitude:String="1";'
}
if [ "$mode" = headless ]; then
  app=$(own steps.yobj)
  WYM_TIMEOUT_MS=3000 "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
  got=$?
  [ "$got" -eq 124 ] || fail "exit status $got, expected 124 (nobody presses q)"
  check_steps
else
  start_player steps.yobj
  shown "Steps on the ground"
  wait_colour "Steps on the ground" 5 5 "120 160 220"
  for _ in $(seq 100); do grep -q after_continue:Int=[1-9] "$out/steps.txt" 2>/dev/null && break; sleep 0.1; done
  check_steps
  input key "Steps on the ground" q
  finish 0
  expect_written "$out/steps.txt" 'quit_by:String="key";'
fi
