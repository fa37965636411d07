# A cel animation cuts its picture into rows x cols equal cels, one child
# "ImageCel" a cell in row order; each cel stands at the animation's place
# and shows its own cell, and the animation shows one cel at a time, the
# first (the top left cell) before it runs. With no rows it makes no cels.
app=$(own cels.yobj)
# The picture carries no background colour, which the PNG reader would
# make a colour key.
convert \( -size 20x10 xc:'rgb(250,0,0)' -size 20x10 xc:'rgb(0,250,0)' +append \) \
        \( -size 20x10 xc:'rgb(0,0,250)' -size 20x10 xc:'rgb(250,250,0)' +append \) -append \
        -define png:exclude-chunk=bKGD "$out/sheet.png"
export WYM_HEADLESS_SHOTS="$out/shots"; mkdir -p "$WYM_HEADLESS_SHOTS"
run 0 "$app"
expect_written "$out/cels.txt" "sprites ImageCel ImageCel ImageCel ImageCel "
grep -qx "empty " "$out/cels.txt" || fail "the animation without rows made cels: $(cat "$out/cels.txt")"
shot="$WYM_HEADLESS_SHOTS/Sheet.ppm"
check_point 15 15 "250 0 0" "the first cel"
check_point 29 19 "250 0 0" "the first cel's last pixel"
check_point 35 15 "0 0 0" "right of the first cel (the sheet's green cell)"
check_point 15 25 "0 0 0" "below the first cel (the sheet's blue cell)"
check_point 105 15 "0 0 0" "the animation without cels"
