# Schedules: events fire in the order of their times (equal times: an event
# that comes after a later time goes ahead of the earlier equal ones), a
# repeating event fires its count of times, a run with nothing left calls
# "OnLastEvent", Loop starts the run again until Stop, which calls no
# "OnLastEvent"; AutoStart starts after start_time; Start on a running
# schedule does nothing.
app=$(own schedules.yobj)
run 0 "$app"
out_file="$out/schedules.txt"
expect_written "$out_file" 'clauses:String="tick tick early tick late ";'
expect_written "$out_file" 'order:String="cab";'
expect_written "$out_file" 'repeats:Int=4;'
expect_written "$out_file" 'last_events:Int=1;'
expect_written "$out_file" 'started:String="started";'
loops=$(sed -n 's/.*\tloops:Int=\([0-9]*\);/\1/p' "$out_file")
at_stop=$(sed -n 's/.*loops_at_stop:Int=\([0-9]*\);/\1/p' "$out_file")
restart=$(sed -n 's/.*runs:String="\([.]*\)";/\1/p' "$out_file")
# 700 ms of runs of at least 50 ms: more than one run, fewer than fifteen.
[ "${loops:-0}" -ge 2 ] && [ "$loops" -le 14 ] || fail "looping schedule ran $loops times before its stop"
[ "$loops" = "$at_stop" ] || fail "the stopped schedule went on: $at_stop runs at the stop, $loops at the end"
[ "${#restart}" = "$loops" ] || fail "fired ${#restart} times for $loops runs"
