# The image filters rewrite the picture of their modified image's source,
# one after another in their order: InvertRGB makes each channel 255 minus
# itself, SwitchRedBlue swaps red and blue; the colour replacement at its
# first values (white by black, tolerance 10, fuzziness 0.2) replaces white
# and keeps the offset from it (250 grey becomes black after clamping) and
# leaves far colours alone; a hue shift of 50 % turns red to cyan; a blend
# of amount 0 changes nothing; a group without filters shows opaque white
# of the source's size. The source itself is hidden.
# The pictures carry no background colour, which the PNG reader would make
# a colour key.
app=$(own filters.yobj)
convert -size 20x20 xc:'rgb(200,50,10)' -define png:exclude-chunk=bKGD "$out/orange.png"
convert -size 20x20 xc:'rgb(255,0,0)' -define png:exclude-chunk=bKGD "$out/red.png"
convert -size 10x20 xc:white -size 10x20 xc:'rgb(250,250,250)' -size 10x20 xc:'rgb(0,0,255)' +append -define png:exclude-chunk=bKGD "$out/mix.png"
export WYM_HEADLESS_SHOTS="$out/shots"; mkdir -p "$WYM_HEADLESS_SHOTS"
run 0 "$app"
expect_written "$out/filters.txt" 'invert_style:String="InvertRGB";'
expect_written "$out/filters.txt" "pressure:Int=100;"
expect_written "$out/filters.txt" "tolerance:Int=10;"
expect_written "$out/filters.txt" "hue:Int=50;"
expect_written "$out/filters.txt" 'offsets:String="0,0";'
shot="$WYM_HEADLESS_SHOTS/Filters.ppm"
check_point 20 20 "55 205 245" "the inverted picture"
check_point 50 20 "10 50 200" "red and blue swapped"
check_point 80 20 "245 205 55" "inverted, then red and blue swapped"
check_point 105 20 "0 0 0" "white replaced by black"
check_point 115 20 "0 0 0" "250 grey replaced, clamped"
check_point 125 20 "0 0 255" "blue, too far from white"
check_point 170 20 "0 255 255" "red turned half round"
check_point 200 20 "200 50 10" "blended by nothing"
check_point 230 20 "255 255 255" "a group without filters"
check_point 245 20 "90 90 90" "the window right of the group's picture"
