# The inversion filter's styles, on the orange (200, 50, 10): InvertRed,
# InvertGreen and InvertBlue make that channel 255 minus itself; the
# Switch styles swap two channels; InvertAlpha makes the opaque picture
# clear and HideBrush gives it alpha 0, so the window shows through;
# ShowBrush gives alpha 255 and keeps the colour. A hue shift is a share
# of a full turn: 100 % leaves red red, 150 % acts as 100 %, and 50 %
# turns green (0, 255, 0) to magenta.
# The pictures carry no background colour, which the PNG reader would make
# a colour key.
app=$(own styles.yobj)
convert -size 20x20 xc:'rgb(200,50,10)' -define png:exclude-chunk=bKGD "$out/orange.png"
convert -size 20x20 xc:'rgb(255,0,0)' -define png:exclude-chunk=bKGD "$out/red.png"
convert -size 20x20 xc:'rgb(0,255,0)' -define png:exclude-chunk=bKGD "$out/green.png"
export WYM_HEADLESS_SHOTS="$out/shots"; mkdir -p "$WYM_HEADLESS_SHOTS"
run 0 "$app"
shot="$WYM_HEADLESS_SHOTS/Styles.ppm"
check_point 20 20 "55 50 10" "InvertRed"
check_point 50 20 "200 205 10" "InvertGreen"
check_point 80 20 "200 50 245" "InvertBlue"
check_point 110 20 "200 10 50" "SwitchGreenBlue"
check_point 140 20 "50 200 10" "SwitchRedGreen"
check_point 170 20 "90 90 90" "InvertAlpha"
check_point 200 20 "90 90 90" "HideBrush"
check_point 230 20 "200 50 10" "ShowBrush"
check_point 20 60 "255 0 0" "a hue shift of 100 %: a full turn"
check_point 50 60 "255 0 0" "a hue shift of 150 %, acting as 100 %"
check_point 80 60 "255 0 255" "green turned half round"
