# Message boxes wait for the user's answer, the index of the button that
# closed them: Enter presses the button the caller named (index 1 here);
# a label that begins "Cancel" (the single letter C) makes Esc close the
# box, which answers -1; without a named button Enter presses the first.
# A box is at least 400 pixels wide.
start_player dialogues.yobj
shown Asker
shown "First question" > "$out/place.txt"
width=$(head -n 1 "$out/place.txt" | cut -d' ' -f3)
[ "$width" -ge 400 ] || fail "the message box is $width pixels wide, expected at least 400"
# A box just shown may not take keys yet.
sleep 0.3
input key "First question" Return
input gone "First question" || fail "Enter left the first box open"
shown "Second question"
sleep 0.3
input key "Second question" Escape
input gone "Second question" || fail "Esc left the second box open"
shown "Third question"
sleep 0.3
input key "Third question" Return
finish 0
expect_written "$out/answers.txt" "enter_default:Int=1;"
expect_written "$out/answers.txt" "escape:Int=-1;"
expect_written "$out/answers.txt" "first:Int=0;"
