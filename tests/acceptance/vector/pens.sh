# Pens of vector shapes, read off the picture the window leaves:
# - "thick" gives the pen's width in pixels: a horizontal 16-pixel pen
#   covers 16 rows;
# - line_caps: Flat ends the pen at the outline's end, Round adds a half
#   disc of the pen's half width, Square a half square of it;
# - thin dashed and dotted pens follow their line style's pattern: on-off
#   dashes of 8 pixels (the pattern 0x00FF), dots of 3 pixels every 8
#   (0x0707);
# - a new shape has the default pen: opaque black, one unit wide, no
#   fill, intensity (255, 255, 255, 255), drawn from 0 to 1 of its
#   outline, SolidLine, Round caps, Bevel corners, SolidFill.
mkdir -p "$out/shots"
WYM_HEADLESS_SHOTS="$out/shots" WYM_TIMEOUT_MS=30000 run 0 "$(own pens.yobj)"
shot="$out/shots/Pens.ppm"
# blue <x> <y> / white <x> <y> <what>: the pen's blue (0, 0, 200) leans in,
# or the point is the graph's white.
is_blue() { shot_colours "$shot" "$1" "$2" | awk '{ exit !($3 > 150 && $1 < 90 && $2 < 90) }'; }
is_white() { shot_colours "$shot" "$1" "$2" | awk '{ exit !($1 > 225 && $2 > 225 && $3 > 225) }'; }
blue() { is_blue "$1" "$2" || fail "$3 at ($1, $2) shows $(shot_colours "$shot" "$1" "$2"), not the pen's blue"; }
white() { is_white "$1" "$2" || fail "$3 at ($1, $2) shows $(shot_colours "$shot" "$1" "$2"), not white"; }
# The pen's width: rows of blue across x 100 around each line.
for line in 20 50 80; do
  rows=0
  for y in $(seq $((line - 14)) $((line + 14))); do is_blue 100 "$y" && rows=$((rows + 1)); done
  [ "$rows" -ge 15 ] && [ "$rows" -le 17 ] || fail "the 16-pixel pen along y $line covers $rows rows at x 100"
done
blue 100 20 "the flat pen"
# Caps at the left end (x 20) of each line, half width 8.
white 17 20 "3 pixels beyond the end of the flat pen"
blue 23 20 "3 pixels inside the end of the flat pen"
blue 17 50 "3 pixels beyond the end of the round pen"
white 13 43 "7 pixels beyond and 7 above the end of the round pen (outside its half disc)"
blue 17 80 "3 pixels beyond the end of the square pen"
blue 14 74 "6 pixels beyond and 6 above the end of the square pen (inside its half square)"
white 10 80 "10 pixels beyond the end of the square pen"
# runs <y>: the lengths of the runs of blue and white along x 20 to 180, a
# column counting as blue when any of the rows y - 2 to y + 2 is.
width=$(head -n 2 "$shot" | tail -n 1 | cut -d' ' -f1)
header=$(head -n 3 "$shot" | wc -c)
runs() {
  od -An -tu1 -v -j "$header" "$shot" | tr -s ' ' '\n' | grep -v '^$' | awk -v w="$width" -v line="$1" '
    { v[n % 3] = $1; n++; if (n % 3) next; p = n / 3 - 1; x = p % w; y = int(p / w)
      if (x < 20 || x > 180 || y < line - 2 || y > line + 2) next
      if (v[2] > 150 && v[0] < 90 && v[1] < 90) col[x - 20] = 1 }
    END { for (i = 0; i <= 160; i++) { c = (i in col) ? "on" : "off"
            if (c != last && i) { printf "%s%d ", last, len; len = 0 } last = c; len++ }
          printf "%s%d\n", last, len }'
}
dashes=$(runs 110)
dots=$(runs 130)
echo "dashes: $dashes"
echo "dots: $dots"
# Whole runs only (the first and the last may be cut by the line's ends).
check_runs() {
  local what=$1 pattern=$2 on=$3 off=$4 inner
  inner=$(echo "$pattern" | tr ' ' '\n' | grep . | sed '1d;$d')
  [ "$(echo "$inner" | grep -c '^on')" -ge "$5" ] || fail "$what: too few dashes: $pattern"
  echo "$inner" | awk -v on="$on" -v off="$off" '
    /^on/ { v = substr($0, 3) + 0; if (v < on - 1 || v > on + 1) bad = 1 }
    /^off/ { v = substr($0, 4) + 0; if (v < off - 1 || v > off + 1) bad = 1 }
    END { exit bad }' || fail "$what: runs of $on on and $off off expected: $pattern"
}
check_runs "the dashed pen" "$dashes" 8 8 7
check_runs "the dotted pen" "$dots" 3 5 15
# The default pen draws the plain square's edges in black, and no fill.
edge=0
for y in 149 150 151; do [ "$(shot_colours "$shot" 100 "$y")" = "0 0 0" ] && edge=1; done
[ "$edge" -eq 1 ] || fail "the plain square's top edge (y 150) is not drawn in black at x 100"
white 100 170 "inside the plain square (a new shape has no fill)"
defaults="$out/defaults.txt"
expect_written "$defaults" "line_color (0, 0, 0, 255)"
expect_written "$defaults" "fill_color (0, 0, 0, 0)"
expect_written "$defaults" "rgba (255, 255, 255, 255)"
expect_written "$defaults" "draw 0 1"
expect_written "$defaults" "styles SolidLine Round Bevel SolidFill"
