# Pictures of the kinds the engine reads (PNG, BMP, JPEG, a GIF's first
# frame; the kind found by the extension without regard to case) are
# shown at their own size unless width and height say otherwise; a missing
# file is no error and leaves the image without picture (raw size 0).
# The pictures carry no background colour: the PNG reader makes that a
# colour key, which would hide them.
app=$(own pictures.yobj)
convert -size 40x30 xc:'rgb(200,30,40)' -define png:exclude-chunk=bKGD "$out/red.png"
convert -size 16x8 xc:'rgb(10,20,230)' BMP3:"$out/blue.bmp"
convert -size 24x12 xc:'rgb(0,200,0)' -quality 95 "$out/green.jpg"
convert -size 12x10 xc:'rgb(250,250,0)' -size 12x10 xc:'rgb(0,0,250)' "$out/yellow.gif"
convert -size 20x20 xc:white -define png:exclude-chunk=bKGD "$out/white.PNG"
export WYM_HEADLESS_SHOTS="$out/shots"; mkdir -p "$WYM_HEADLESS_SHOTS"
run 0 "$app"
for line in "png 40x30" "bmp 16x8" "jpg 24x12" "gif 12x10" "caps 20x20" "none 0x0" \
            "later before 0" "later after 40x30" "big 16x8" "file 24x12"; do
  expect_written "$out/sizes.txt" "$line"
done
# A picture without a resolution of its own answers 72.
grep -qx "resolution [0-9]*" "$out/sizes.txt" || fail "no resolution line: $(cat "$out/sizes.txt")"
shot="$WYM_HEADLESS_SHOTS/Pictures.ppm"
near() { # near <got "r g b"> <want "r g b"> <tolerance>
  echo "$1 $2 $3" | awk '{ for (i = 1; i <= 3; i++) { d = $i - $(i + 3); if (d < 0) d = -d; if (d > $7) exit 1 } }'
}
check_point() { # check_point <x> <y> <r g b> <tolerance> <what>
  local got; got=$(shot_colours "$shot" "$1" "$2")
  near "$got" "$3" "$4" || fail "$5 at ($1, $2) shows $got, expected $3"
}
check_point 30 25 "200 30 40" 0 "the PNG"
check_point 49 39 "200 30 40" 0 "the PNG's last pixel"
check_point 50 25 "0 0 0" 0 "the background right of the PNG"
check_point 65 12 "10 20 230" 0 "the BMP"
check_point 100 15 "0 200 0" 6 "the JPEG"
check_point 135 15 "250 250 0" 6 "the GIF's first frame"
check_point 160 20 "255 255 255" 0 "the PNG named in capitals"
check_point 205 15 "0 0 0" 0 "the image without picture"
check_point 230 80 "200 30 40" 0 "the picture set later"
# 32 x 16 pixels: twice the BMP's size.
check_point 40 74 "10 20 230" 0 "the enlarged BMP"
check_point 44 74 "0 0 0" 0 "right of the enlarged BMP"
check_point 40 78 "0 0 0" 0 "below the enlarged BMP"
