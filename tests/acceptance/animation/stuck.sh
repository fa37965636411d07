# Goto fails without a current state (a machine without init_state): the
# failure is a run-time error report on standard error, the player ends
# with status 1; no action ran and the run went on after the report.
app=$(own stuck.yobj)
run 1 "$app"
expect_text "Run-time Script Exception Report"
expect_written "$out/stuck.txt" 'after:String="went on";'
