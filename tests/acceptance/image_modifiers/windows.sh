# The maximum filter takes the largest value of each 3 x 3 window, once a
# pass: with its first 3 passes a single white pixel grows into a white
# square of 7 x 7, with one pass into 3 x 3; the minimum filter takes the
# smallest, and the median filter (a 5 x 5 window) removes the lone
# pixel.
# The picture carries no background colour, which the PNG reader would
# make a colour key.
app=$(own windows.yobj)
convert -size 21x21 xc:black -fill white -draw 'point 10,10' -define png:exclude-chunk=bKGD PNG24:"$out/dot.png"
export WYM_HEADLESS_SHOTS="$out/shots"; mkdir -p "$WYM_HEADLESS_SHOTS"
run 0 "$app"
shot="$WYM_HEADLESS_SHOTS/Windows.ppm"
# The white pixel lies at (10, 10) of each picture.
check_point 20 20 "255 255 255" "the grown pixel's middle"
check_point 17 17 "255 255 255" "the 7 x 7 square's top left"
check_point 23 23 "255 255 255" "the 7 x 7 square's bottom right"
check_point 16 20 "0 0 0" "left of the 7 x 7 square"
check_point 20 24 "0 0 0" "below the 7 x 7 square"
check_point 49 19 "255 255 255" "the 3 x 3 square's top left"
check_point 51 21 "255 255 255" "the 3 x 3 square's bottom right"
check_point 48 20 "0 0 0" "left of the 3 x 3 square"
check_point 80 20 "0 0 0" "the lone pixel under the minimum filter"
check_point 110 20 "0 0 0" "the lone pixel under the median filter"
check_point 105 15 "0 0 0" "the median filter's black"
