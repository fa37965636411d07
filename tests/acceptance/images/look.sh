# An image's channel intensities and its transparency weight the picture
# it shows (1 - transparency is its alpha); a pixel is hit when 1 - its
# alpha is below the threshold (1.0 at first: every pixel with alpha above
# 0), and an image without picture is never hit.
# The pictures carry no background colour: the PNG reader makes that a
# colour key, which would hide them.
app=$(own look.yobj)
convert -size 20x20 xc:white -define png:exclude-chunk=bKGD "$out/white.png"
# Left half alpha 127 (1 - alpha is about 0.502), right half alpha 0.
convert -size 10x20 xc:'rgba(0,0,255,0.498)' -size 10x20 xc:'rgba(0,0,255,0)' +append -define png:exclude-chunk=bKGD PNG32:"$out/half.png"
export WYM_HEADLESS_SHOTS="$out/shots"; mkdir -p "$WYM_HEADLESS_SHOTS"
run 0 "$app"
# The first values of the attributes.
expect_written "$out/look.txt" "threshold 1"
expect_written "$out/look.txt" "transparency 0"
expect_written "$out/look.txt" "red 1 green 1 blue 1"
expect_written "$out/look.txt" "blend Normal quality Low"
expect_written "$out/look.txt" "t1 left hit right miss"
expect_written "$out/look.txt" "t0.6 left hit right miss"
expect_written "$out/look.txt" "t0.5 left miss right miss"
expect_written "$out/look.txt" "blank miss"
near() { # near <got "r g b"> <want "r g b"> <tolerance>
  echo "$1 $2 $3" | awk '{ for (i = 1; i <= 3; i++) { d = $i - $(i + 3); if (d < 0) d = -d; if (d > $7) exit 1 } }'
}
shot="$WYM_HEADLESS_SHOTS/Look.ppm"
check_point() { # check_point <x> <y> <r g b> <tolerance> <what>
  local got; got=$(shot_colours "$shot" "$1" "$2")
  near "$got" "$3" "$4" || fail "$5 at ($1, $2) shows $got, expected $3"
}
check_point 20 20 "255 255 255" 0 "the plain picture"
check_point 50 20 "128 255 255" 2 "the picture at half its red"
check_point 80 20 "128 128 128" 3 "the half transparent picture over black"
check_point 110 20 "128 128 128" 2 "the picture at half of every channel"
# Alpha 127 of blue over black.
check_point 15 70 "0 0 127" 3 "the nearly half transparent left half"
check_point 25 70 "0 0 0" 0 "the clear right half"
