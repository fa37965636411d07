# Walk-through world: a first role placed at the point looked at raises
# "OnIntoWater" when its middle sinks below the water's surface plus half
# its height, "OnTouchGround" when it passes the ground, "OnIntoAir" when it
# rises above the surface minus half its height, each once. A fresh scene
# is in no zone (-100000 each) and no room. The world ends by the user's
# "q".
check_walk() {
  f="$out/walk.txt"
  expect_written "$f" 'events:String="water ground air ";'
  expect_written "$f" 'zone:String="-100000 -100000 -100000";'
  expect_written "$f" 'room:String="none";'
}
if [ "$mode" = headless ]; then
  app=$(own walk.yobj)
  WYM_TIMEOUT_MS=3000 "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
  got=$?
  [ "$got" -eq 124 ] || fail "exit status $got, expected 124 (nobody presses q)"
  check_walk
else
  start_player walk.yobj
  shown "Walk over water"
  # The sky of the scene above the horizon.
  wait_colour "Walk over water" 5 5 "120 160 220"
  for _ in $(seq 100); do grep -q events "$out/walk.txt" 2>/dev/null && break; sleep 0.1; done
  input key "Walk over water" q
  finish 0
  check_walk
  expect_written "$out/walk.txt" 'quit_by:String="key";'
fi
