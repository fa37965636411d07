# A Label shows its text in its own colour at its place, and takes its
# size from its text: the same text in a font of 32 is about twice as wide
# and as high as in a font of 16. The red label's text lies in its box
# (from 10, 10), the blue one's in its own (from 10, 70), and nothing of
# either colour anywhere else.
app=$(own labels.yobj)
mkdir -p "$out/shots"
WYM_HEADLESS_SHOTS="$out/shots" run 0 "$app"
read -r bw bh sw sh <"$out/labels.txt" || fail "the application wrote no labels.txt"
[ "$sw" -gt 0 ] && [ "$sh" -gt 0 ] || fail "the small label has no size: $sw x $sh"
[ $((bw * 10)) -ge $((sw * 15)) ] && [ $((bw * 10)) -le $((sw * 25)) ] || fail "the big label is $bw wide, the small one $sw"
[ $((bh * 10)) -ge $((sh * 15)) ] && [ $((bh * 10)) -le $((sh * 25)) ] || fail "the big label is $bh high, the small one $sh"
ppm="$out/shots/Label_texts.ppm"
red_in=$(hue_count "$ppm" 10 $((10 + bw)) 10 $((10 + bh)) red)
blue_in=$(hue_count "$ppm" 10 $((10 + sw)) 70 $((70 + sh)) blue)
red_all=$(hue_count "$ppm" 0 319 0 119 red)
blue_all=$(hue_count "$ppm" 0 319 0 119 blue)
[ "$red_in" -gt 20 ] || fail "the red label shows $red_in red points"
[ "$blue_in" -gt 10 ] || fail "the blue label shows $blue_in blue points"
[ "$red_all" -eq "$red_in" ] || fail "red outside the red label's box: $red_all in all, $red_in in the box"
[ "$blue_all" -eq "$blue_in" ] || fail "blue outside the blue label's box: $blue_all in all, $blue_in in the box"
