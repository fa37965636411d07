# A colour modifier changes the colour of every point drawn, filled shapes
# and pictures alike. ColorFading "Overall" weighs each point by its
# attenuation (1.0 unless set; cut_off 0), and with RedTint, GreenTint and
# BlueTint a channel becomes trunc((1 - w) c + w b): at weight 1 the blend
# colour itself, at 0.5 the mean (truncated); with Reverse the ends swap,
# so weight 1 keeps the shape's own colour.
app=$(own tinted.yobj)
convert -size 40x40 xc:'rgb(200,50,10)' -define png:exclude-chunk=bKGD "$out/orange.png"
export WYM_HEADLESS_SHOTS="$out/shots"; mkdir -p "$WYM_HEADLESS_SHOTS"
run 0 "$app"
expect_written "$out/tinted.txt" 'kind:String="ColorFading";'
grep -Eq 'attenuation:Float=1(\.0*)?;' "$out/tinted.txt" || fail "the fading's attenuation is not 1 by default: $(cat "$out/tinted.txt")"
grep -Eq 'cut_off:Float=0(\.0*)?;' "$out/tinted.txt" || fail "the fading's cut_off is not 0 by default: $(cat "$out/tinted.txt")"
shot="$WYM_HEADLESS_SHOTS/Tinted.ppm"
check_point() { # check_point <x> <y> <r g b> <what>
  local got; got=$(shot_colours "$shot" "$1" "$2")
  [ "$got" = "$3" ] || fail "$4 at ($1, $2) shows $got, expected $3"
}
check_point 70 70 "0 200 100" "a red filled rectangle tinted at weight 1"
check_point 190 70 "100 100 50" "a red filled rectangle tinted at weight 0.5"
check_point 280 40 "200 0 0" "a red filled rectangle tinted at weight 1 reversed"
check_point 340 40 "0 200 100" "an orange picture tinted at weight 1"
check_point 340 100 "100 125 55" "an orange picture tinted at weight 0.5"
# Outside the shapes the window's white stays.
check_point 10 10 "255 255 255" "the window's background"
