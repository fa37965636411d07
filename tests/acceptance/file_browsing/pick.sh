# The engine's file dialogue opens over the window with the caller's title
# and lists the pictures of the folder it starts in; a double click on a
# file confirms it, and the dialogue answers its path; Esc cancels it, and
# it answers no path.
[ "$mode" = x11 ] || { echo "x11 only: skipped"; exit 77; }
mkdir -p "$out/pictures"
for n in sea sky; do convert -size 8x8 xc:blue "$out/pictures/$n.png"; done
start_player pick.yobj
shown Picker
shown "Choose a picture"
sleep 0.5
# The picture "sky.png" as the dialogue shows it.
input click "Choose a picture" 290 165 1 2
input gone "Choose a picture" || fail "the double click left the file dialogue open"
shown "Choose another"
sleep 0.5
input key "Choose another" Escape
finish 0
expect_written "$out/picked.txt" "first_count:Int=1;"
expect_written "$out/picked.txt" "second_count:Int=0;"
first=$(sed -n 's/.*first:String="\(.*\)";/\1/p' "$out/picked.txt" | tr '\\' '/')
[ "$(readlink -f "$first")" = "$(readlink -f "$out/pictures/sky.png")" ] || fail "the dialogue answered $first"
