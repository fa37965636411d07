# Transition: Start makes an animation of "steps" steps; the transition
# raises "OnTransitionStart", "OnTransitionStep" at every step and
# "OnTransitionStop" at the end, when, with a holder, the leaving object
# (obj_out) is hidden and the incoming one (obj_in) shown.
app=$(own transition.yobj)
run 0 "$app"
f="$out/transition.txt"
expect_written "$f" 'heard:String="start stop";'
expect_written "$f" 'steps:Int=5;'
expect_written "$f" 'in_shown:String="shown";'
expect_written "$f" 'out_hidden:String="hidden";'
