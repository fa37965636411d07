# A toggle button in a frame without MultiSel is a radio button: a click
# turns it on, and a click on it while it is on leaves it on; in a frame
# with MultiSel the second click turns it off again.
start_player radio.yobj
shown Radio
sleep 0.3
wait_log() { # wait_log <text>
  for _ in $(seq 50); do grep -qF -- "$1" "$out/radio.txt" 2>/dev/null && return 0; sleep 0.1; done
  fail "radio.txt never held $1: $(cat "$out/radio.txt" 2>/dev/null)"
}
# "Small", in the frame at (10, 10).
input click Radio 60 35
wait_log 'small:String="1 ";'
input click Radio 60 35
wait_log 'small:String="1 1 ";'
# "Cheese", in the frame at (10, 80).
input click Radio 60 105
wait_log 'many:String="1 ";'
input click Radio 60 105
wait_log 'many:String="1 0 ";'
input click Radio 270 165
finish 0
