# Keyframe animations: with keyframes, integer keys 0 and 10 at keyframes
# 1 and 4 give 0, 3, 6, 10, 10 over five steps; without keyframes, float
# keys 0 and 1 spread over five steps give 0, 0.25, 0.5, 0.75, 1. With
# StepCallback the actor hears "OnKPAnimationStep" before each step, with
# the step counted from 0; at the end "OnKPAnimationStop". An animation of
# two sections of three steps played twice raises "OnKPSectionEnd" with
# the next section, then none, twice over, in twelve steps, and then
# starts its next animation once.
app=$(own keyframes.yobj)
run 0 "$app"
expect_written "$out/dial.txt" 'seen:String="0:-1 1:0 2:3 3:6 4:10 stop:10";'
expect_written "$out/fader.txt" 'seen:String="-1 0 0.25 0.5 0.75 stop:1";'
expect_written "$out/runner.txt" 'steps:Int=12;'
expect_written "$out/runner.txt" 'sections:String="second none second none ";'
expect_written "$out/follower.txt" 'starts:Int=1;'
