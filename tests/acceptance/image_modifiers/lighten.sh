# Lighten adds amount x 255 / 100 (whole numbers) to red, green and blue,
# Darken takes it away, each clamped to 0 ... 255; the amount starts at
# 10 %, which is 25; a Darken object is of the class Darken.
# The picture carries no background colour, which the PNG reader would
# make a colour key.
app=$(own lighten.yobj)
convert -size 20x20 xc:'rgb(200,50,10)' -define png:exclude-chunk=bKGD "$out/orange.png"
export WYM_HEADLESS_SHOTS="$out/shots"; mkdir -p "$WYM_HEADLESS_SHOTS"
run 0 "$app"
expect_written "$out/lighten.txt" "amount:Int=10;"
expect_written "$out/lighten.txt" 'kind:String="Darken";'
shot="$WYM_HEADLESS_SHOTS/Lightness.ppm"
check_point 20 20 "225 75 35" "Lighten at its first amount (10 %: 25)"
check_point 50 20 "175 25 0" "Darken at its first amount, clamped at 0"
check_point 80 20 "255 255 255" "Lighten by 100 %"
check_point 110 20 "0 0 0" "Darken by 100 %"
