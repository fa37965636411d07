# State machine: Goto runs the actions of every matching transition in
# child order while the old state is current, then makes the named state
# current; without a transition nothing happens; "State" compares names
# exactly; a destination that is no state leaves no current state; a
# machine without an initial state has no state current.
# Signal: Wake wakes the waiting objects one at a time in the order they
# began to wait, WakeAll wakes all (an object that waited twice twice),
# Wake with an object wakes that object; FirstWaiting/NextWaiting list them.
app=$(own states.yobj)
run 0 "$app"
f="$out/states.txt"
expect_written "$f" 'actions:String="A(idle)BWJ";'
expect_written "$f" 'states:String="idle idle walk run none stuck";'
expect_written "$f" 'waiting:String="first second ";'
expect_written "$f" 'wakes:String="first | second | | first first second | second ";'
