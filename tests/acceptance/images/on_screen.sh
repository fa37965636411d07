# On the screen an image shows its picture at its place at its own size
# (40 x 30 here), or at the width and height it is given (a 16 x 8 BMP
# drawn at 32 x 16); the window's background shows around them.
[ "$mode" = x11 ] || { echo "x11 only: skipped"; exit 77; }
# The pictures carry no background colour, which the PNG reader would make
# a colour key.
convert -size 40x30 xc:'rgb(200,30,40)' -define png:exclude-chunk=bKGD "$out/red.png"
convert -size 16x8 xc:'rgb(10,20,230)' BMP3:"$out/blue.bmp"
start_player on_screen.yobj
wait_colour Screen 30 25 "200 30 40"
shown Screen 10 10 49 39 50 25 80 10 111 25 112 25 111 26 > "$out/colours.txt"
colours=$(tail -n +2 "$out/colours.txt" | xargs)
[ "$colours" = "200 30 40 200 30 40 0 0 0 10 20 230 10 20 230 0 0 0 0 0 0" ] ||
  fail "the pictures show $colours"
input key Screen q
finish 0
