# The colour replacement replaces colours within the squared distance
# 3 x tolerance² of its old colour (here 300 from white) in full and, with
# no fuzziness, nothing beyond it: it keeps each pixel's offset from the
# old colour, added to the new one (0, 0, 100) and clamped to 0 ... 255.
# A pixel at 100 (245, 255, 255) becomes (0, 0, 100), one at 300
# (245, 245, 245) becomes (0, 0, 90), one at 301 (244, 243, 249) stays
# as it is.
# The picture carries no background colour, which the PNG reader would
# make a colour key.
app=$(own replace.yobj)
convert -size 10x20 xc:'rgb(245,255,255)' -size 10x20 xc:'rgb(245,245,245)' -size 10x20 xc:'rgb(244,243,249)' \
        +append -define png:exclude-chunk=bKGD "$out/near.png"
export WYM_HEADLESS_SHOTS="$out/shots"; mkdir -p "$WYM_HEADLESS_SHOTS"
run 0 "$app"
shot="$WYM_HEADLESS_SHOTS/Replace.ppm"
check_point 15 20 "0 0 100" "the colour at squared distance 100"
check_point 25 20 "0 0 90" "the colour at squared distance 300"
check_point 35 20 "244 243 249" "the colour at squared distance 301"
