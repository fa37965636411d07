# A file view in its list form shows the files of its folder that its
# filter (".png") lets through; a click on one selects it and raises
# OnFileSelected with that file (GetSelectedFiles then answers it), a
# double click activates it and raises OnFileActivated with it.
mkdir -p "$out/pictures"
for n in sea sky; do convert -size 8x8 xc:blue "$out/pictures/$n.png"; done
echo notes > "$out/pictures/notes.txt"
start_player view.yobj
shown Viewer
sleep 0.5
# The second line of the list: "sky.png".
input click Viewer 50 35
for _ in $(seq 50); do grep -q 'selected:String="sky' "$out/view.txt" 2>/dev/null && break; sleep 0.1; done
expect_written "$out/view.txt" 'selected:String="sky.png ";'
expect_written "$out/view.txt" "count:Int=1;"
# The first line: "sea.png", twice.
input click Viewer 50 18 1 2
for _ in $(seq 50); do grep -q 'activated:String="sea' "$out/view.txt" 2>/dev/null && break; sleep 0.1; done
expect_written "$out/view.txt" 'activated:String="sea.png ";'
input click Viewer 340 265
finish 0
