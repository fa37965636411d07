# The engine's file dialogue opens over the window with the caller's title
# and lists the pictures of the folder it starts in; a double click on a
# file confirms it, and the dialogue answers its path; Esc cancels it, and
# it answers no path.
[ "$mode" = x11 ] || { echo "x11 only: skipped"; exit 77; }
mkdir -p "$out/pictures"
for n in sea sky; do convert -size 8x8 xc:blue "$out/pictures/$n.png"; done
# wait_blue <title>: until the thumbnail of "sky.png" (a blue square; the
# second time from the cache's JPEG grid, so nearly blue) is shown there.
wait_blue() {
  for _ in $(seq 300); do
    probe window "$1" 292 188 2>/dev/null | sed -n 2p | awk '{ exit !($3 > 200 && $1 < 60 && $2 < 60) }' && return 0
    sleep 0.1
  done
  fail "no thumbnail of sky.png shown in \"$1\""
}
start_player pick.yobj
shown Picker
shown "Choose a picture"
wait_blue "Choose a picture"
input click "Choose a picture" 290 189 1 2
input gone "Choose a picture" || fail "the double click left the file dialogue open"
shown "Choose another"
wait_blue "Choose another"
input key "Choose another" Escape
finish 0
expect_written "$out/picked.txt" "first_count:Int=1;"
expect_written "$out/picked.txt" "second_count:Int=0;"
first=$(sed -n 's/.*first:String="\(.*\)";/\1/p' "$out/picked.txt" | tr '\\' '/')
[ "$(readlink -f "$first")" = "$(readlink -f "$out/pictures/sky.png")" ] || fail "the dialogue answered $first"
