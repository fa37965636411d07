# The opening of "Heading 1" is a count of the heading's number followed
# by "." : the heading reads "1.W". The leftmost ink of the line is then
# the figure 1, which reaches the top of the line; a dot first would put
# the leftmost ink at the foot of the line only.
app=$(own opening.yobj)
export WYM_HEADLESS_SHOTS="$out/shots"
mkdir -p "$WYM_HEADLESS_SHOTS"
WYM_TIMEOUT_MS=1500 "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
got=$?
[ "$got" -eq 124 ] || fail "exit status $got, expected 124"
ppm="$WYM_HEADLESS_SHOTS/Heading.ppm"
[ -f "$ppm" ] || fail "no window picture"
width=$(head -n 2 "$ppm" | tail -n 1 | cut -d' ' -f1)
header=$(head -n 3 "$ppm" | wc -c)
verdict=$(od -An -tu1 -v -j "$header" "$ppm" | tr -s ' ' '\n' | grep -v '^$' | awk -v w="$width" '
  { v[n % 3] = $1; n++; if (n % 3) next; p = n / 3 - 1; x = p % w; y = int(p / w)
    if (v[0] > v[1] + 60 && v[0] > v[2] + 60) { red[x, y] = 1; if (minx == "" || x < minx) minx = x
      if (miny == "" || y < miny) miny = y; if (y > maxy) maxy = y } }
  END { if (minx == "") { print "none"; exit }
        top = ""; for (y = miny; y <= maxy; y++) for (x = minx; x <= minx + 2; x++) if ((x, y) in red && top == "") top = y
        print ((top - miny) < 0.5 * (maxy - miny)) ? "figure" : "dot", minx, miny, maxy, top }')
case "$verdict" in
  figure*) ;;
  none) fail "no red heading drawn" ;;
  *) fail "the heading begins with a dot, not the figure 1 (leftmost ink: $verdict)" ;;
esac
