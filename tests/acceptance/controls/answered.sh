# With WYM_DIALOG_ANSWER=<n> every message box answers at once with button
# n and prints its text to standard error, on the X server too: nobody has
# to press anything and the window never waits.
export WYM_DIALOG_ANSWER=1
start_player answered.yobj
finish 0
expect_written "$out/answered.txt" "first:Int=1;"
expect_written "$out/answered.txt" "second:Int=1;"
expect_text "Keep the tea warm?"
expect_text "Take the long road home?"
