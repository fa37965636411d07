# Keyframe colour: a KPColor interpolator drives the actor's attribute of
# its own name; spread over the section's steps its keys run from the
# first colour to the last, which the square shows at the end; the actor
# hears "OnKPAnimationStop" once.
start_player colour.yobj
shown "Colour steps"
wait_colour "Colour steps" 100 100 "255 0 0"
wait_colour "Colour steps" 10 10 "40 40 40"
input click "Colour steps" 100 100
wait_colour "Colour steps" 100 100 "0 255 0"
input click "Colour steps" 10 10
input key "Colour steps" q
finish 0
expect_written "$out/colour.txt" 'ended:Int=1;'
expect_written "$out/colour.txt" 'quit_by:String="key";'
