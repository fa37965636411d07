# An image's transparency gives its picture the alpha 1 - transparency and
# its red, green and blue intensities scale those channels; on a black
# window each half of the picture shows its colour so scaled. A table of
# points: the left (blue) and right (yellow) half of each image, with the
# colour expected there (within 2 of each channel, for rounding).
app=$(own intensity.yobj)
cp "$fixtures/split.png" "$(dirname "$app")/" || fail "cannot copy split.png"
mkdir -p "$out/shots"
WYM_HEADLESS_SHOTS="$out/shots" "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
status=$?
[ "$status" = 0 ] || fail "wym exited with $status: $(cat "$out/stderr.txt")"
while read -r x y r g b what; do
  read -r gr gg gb < <(shot_colours "$out/shots/Tints.ppm" "$x" "$y")
  for pair in "$r $gr" "$g $gg" "$b $gb"; do
    set -- $pair
    [ $(( $1 > $2 ? $1 - $2 : $2 - $1 )) -le 2 ] ||
      fail "$what at ($x, $y) shows $gr $gg $gb, not $r $g $b"
  done
done <<'TABLE'
14 20 0 128 255 plain blue
30 20 255 255 0 plain yellow
44 20 0 64 128 half-transparent blue
60 20 128 128 0 half-transparent yellow
74 20 0 96 191 quarter-transparent blue with half red
90 20 96 191 0 quarter-transparent yellow with half red
104 20 0 128 0 blue without blue
120 20 255 255 0 yellow without blue
134 20 0 0 0 invisible blue
150 20 0 0 0 invisible yellow
TABLE
