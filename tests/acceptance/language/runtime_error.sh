# A statement that fails at run time (an Int divided by 0) is reported as a
# run-time exception on standard error; inside a compound statement the
# next statement runs, and the divided value is left as it was (7). A run
# that showed a report ends with status 1.
app=$(own runtime_error.yobj)
run 1 "$app"
expect_text "Run-time Script Exception Report"
expect_written "$out/failing.txt" "next statement ran"
expect_written "$out/failing.txt" "a 7"
