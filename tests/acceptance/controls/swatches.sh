# A colour swatch shows its colour in its shape: a rectangle ("Rect") with
# an embossed border ("Emboss") unless told otherwise, in opaque black
# until it is given a colour.
app=$(own swatches.yobj)
export WYM_HEADLESS_SHOTS="$out/shots"; mkdir -p "$WYM_HEADLESS_SHOTS"
run 0 "$app"
expect_written "$out/swatches.txt" 'shape:String="Rect";'
expect_written "$out/swatches.txt" 'border:String="Emboss";'
expect_written "$out/swatches.txt" 'colour:String="(0, 0, 0, 255)";'
shot="$WYM_HEADLESS_SHOTS/Swatches.ppm"
check_point 30 25 "255 0 0" "the red swatch's middle"
check_point 80 25 "0 0 0" "the middle of the swatch left at its first colour"
check_point 130 25 "0 255 0" "the round green swatch's middle"
check_point 5 5 "128 128 128" "the window around the swatches"
