# A colour modifier recolours what the drawing device draws point by point
# (points, lines, texts); a fill is drawn at once with a solid brush of its
# colour, and a picture is copied as it is, so a filled shape and a picture
# under a ColorFading keep their own colours, whatever its weight.
# ColorFading "Overall" weighs each point by its attenuation (1.0 unless
# set; cut_off 0).
app=$(own tinted.yobj)
convert -size 40x40 xc:'rgb(200,50,10)' -define png:exclude-chunk=bKGD "$out/orange.png"
export WYM_HEADLESS_SHOTS="$out/shots"; mkdir -p "$WYM_HEADLESS_SHOTS"
run 0 "$app"
expect_written "$out/tinted.txt" 'kind:String="ColorFading";'
grep -Eq 'attenuation:Float=1(\.0*)?;' "$out/tinted.txt" || fail "the fading's attenuation is not 1 by default: $(cat "$out/tinted.txt")"
grep -Eq 'cut_off:Float=0(\.0*)?;' "$out/tinted.txt" || fail "the fading's cut_off is not 0 by default: $(cat "$out/tinted.txt")"
shot="$WYM_HEADLESS_SHOTS/Tinted.ppm"
check_point 70 70 "200 0 0" "a red filled rectangle under a fading of weight 1"
check_point 190 70 "200 0 0" "a red filled rectangle under a fading of weight 0.5"
check_point 280 40 "200 0 0" "a red filled rectangle under a reversed fading"
check_point 340 40 "200 50 10" "an orange picture under a fading of weight 1"
check_point 340 100 "200 50 10" "an orange picture under a fading of weight 0.5"
# Outside the shapes the window's white stays.
check_point 10 10 "255 255 255" "the window's background"
