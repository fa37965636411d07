# A message box's button has the first letter of its label as shortcut:
# Alt with that letter presses it and closes the box with the button's
# index ("No": 1).
start_player dialogue_keys.yobj
shown Keys
shown "A question"
input key "A question" Alt_L+n
input gone "A question" || fail "Alt+n left the message box open"
finish 0
expect_written "$out/answer.txt" "index:Int=1;"
