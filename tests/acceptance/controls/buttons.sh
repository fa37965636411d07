# Buttons as a user works them: a click on a push button raises
# OnButtonPress, OnButtonRelease and OnButtonActivate in this order; a press
# dragged off the button before the release raises no activation; a Toggle
# button outside a frame flips its state on each click. A text input with the style Uppercase writes what is typed
# in capitals and calls OnEnterPressed on Enter.
start_player buttons.yobj
shown Panel
wait_written() { # wait_written <text>: until buttons.txt holds it
  for _ in $(seq 100); do grep -qF -- "$1" "$out/buttons.txt" 2>/dev/null && return 0; sleep 0.1; done
  fail "buttons.txt never held $1: $(cat "$out/buttons.txt" 2>/dev/null)"
}
wait_written 'go:String="";'
input click Panel 60 35
wait_written 'go:String="press release activate ";'
input drag Panel 60 35 60 150
wait_written 'go:String="press release activate press release ";'
input click Panel 160 35
wait_written 'flip:String="1 ";'
input click Panel 160 35
wait_written 'flip:String="1 0 ";'
input click Panel 120 112
input key Panel a
input key Panel b
input key Panel 7
input key Panel Return
wait_written 'typed:String="AB7";'
input click Panel 340 165
finish 0
# The drag off the button: no activation came after its release.
expect_written "$out/buttons.txt" 'go:String="press release activate press release ";'
