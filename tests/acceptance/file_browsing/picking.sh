# Sourced by the cases that pick a file in the engine's file dialogue (not
# a case of its own): the folder of pictures, the first dialogue shown with
# its thumbnails, and what the application wrote once the second dialogue
# was cancelled.
[ "$mode" = x11 ] || { echo "x11 only: skipped"; exit 77; }
mkdir -p "$out/pictures"
for n in sea sky; do convert -size 8x8 xc:blue "$out/pictures/$n.png"; done
# wait_blue <title>: until the thumbnail of "sky.png" (a blue square; the
# second time from the cache's JPEG grid, so nearly blue) is shown there.
wait_blue() {
  for _ in $(seq 300); do
    probe window "$1" 292 164 2>/dev/null | sed -n 2p | awk '{ exit !($3 > 200 && $1 < 60 && $2 < 60) }' && return 0
    sleep 0.1
  done
  fail "no thumbnail of sky.png shown in \"$1\""
}
start_player pick.yobj
shown Picker
shown "Choose a picture"
wait_blue "Choose a picture"

# cancel_second_and_check: Esc cancels the second dialogue; the first
# answered sky.png, the second no path.
cancel_second_and_check() {
  shown "Choose another"
  wait_blue "Choose another"
  input key "Choose another" Escape
  finish 0
  expect_written "$out/picked.txt" "first_count:Int=1;"
  expect_written "$out/picked.txt" "second_count:Int=0;"
  first=$(sed -n 's/.*first:String="\(.*\)";/\1/p' "$out/picked.txt" | tr '\\' '/')
  [ "$(readlink -f "$first")" = "$(readlink -f "$out/pictures/sky.png")" ] || fail "the dialogue answered $first"
}
