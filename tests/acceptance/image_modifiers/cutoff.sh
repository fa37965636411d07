# The cut-off filter makes pixels near its seed colour transparent, the
# more the nearer: with tolerance 10 the limit is 300 (3 x 10 x 10), a
# pixel equal to the seed gets alpha 0 (the window shows through), one at
# squared distance 100 alpha 255 x 100 / 300 = 85, one at 300 stays as it
# is; tolerance 0 changes no pixel.
# The picture carries no background colour, which the PNG reader would
# make a colour key.
app=$(own cutoff.yobj)
convert -size 10x20 xc:'rgb(200,200,200)' -size 10x20 xc:'rgb(210,200,200)' -size 10x20 xc:'rgb(210,210,210)' \
        +append -define png:exclude-chunk=bKGD "$out/greys.png"
export WYM_HEADLESS_SHOTS="$out/shots"; mkdir -p "$WYM_HEADLESS_SHOTS"
run 0 "$app"
shot="$WYM_HEADLESS_SHOTS/Cutoff.ppm"
check_point() { # check_point <x> <y> <r g b> <tolerance> <what>
  local got; got=$(shot_colours "$shot" "$1" "$2")
  echo "$got $3 $4" | awk '{ for (i = 1; i <= 3; i++) { d = $i - $(i + 3); if (d < 0) d = -d; if (d > $7) exit 1 } }' ||
    fail "$5 at ($1, $2) shows $got, expected $3"
}
check_point 15 20 "0 0 0" 0 "the seed colour, cut off"
# (210, 200, 200) at alpha 85 over black.
check_point 25 20 "70 67 67" 2 "the colour at squared distance 100"
check_point 35 20 "210 210 210" 0 "the colour at the limit"
check_point 105 20 "200 200 200" 0 "the seed colour with tolerance 0"
check_point 115 20 "210 200 200" 0 "the near colour with tolerance 0"
