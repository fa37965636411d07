# HitAt at a box's corners and edges: inside at the top left corner and the
# last pixel, outside left of it, and the right edge answers as the bottom.
app=$(own hit_edges.yobj)
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
got=$?
[ "$got" -eq 0 ] || fail "exit status $got, expected 0: $(cat "$out/stderr.txt")"
hits=$(sed -n 's/.*hits:String="\(.*\)";/\1/p' "$out/hits.txt")
case "$hits" in
  TTFTT|TTFFF) ;;
  *) fail "HitAt answered $hits for the corner, the last pixel, left of the box, the right edge and the bottom edge" ;;
esac
