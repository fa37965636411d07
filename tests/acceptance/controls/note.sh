# A message box without buttons is 400 pixels wide; closed by its close
# box, by no button, it answers -1.
start_player note.yobj
shown Noting
shown "A note" > "$out/place.txt"
width=$(head -n 1 "$out/place.txt" | cut -d' ' -f3)
[ "$width" -eq 400 ] || fail "the message box without buttons is $width pixels wide, expected 400"
sleep 0.3
input close "A note"
input gone "A note" || fail "the close box left the message box open"
finish 0
expect_written "$out/note.txt" "index:Int=-1;"
