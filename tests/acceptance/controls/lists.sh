# A drop list holds the entries it is given (AddItems, AddItem); MakeCurrent
# selects the first entry whose text is the one given, CurrentNumber
# answers its place among the entries from 0 (-1 with no selection), and
# ItemNumber counts the selections. A text that no entry has deselects
# everything; DeleteItem and DeleteAllItems take entries away.
app=$(own lists.yobj)
run 0 "$app"
l="$out/lists.txt"
expect_written "$l" "empty_count:Int=0;"
expect_written "$l" "empty_current:Int=-1;"
expect_written "$l" "chosen:Int=1;"
expect_written "$l" "chosen_count:Int=1;"
expect_written "$l" "after_delete:Int=2;"
expect_written "$l" "unknown:Int=-1;"
expect_written "$l" "cleared:Int=-1;"
