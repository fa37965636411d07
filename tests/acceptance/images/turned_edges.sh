# A picture turned by 180 degrees about its middle covers exactly the
# pixels it covers unturned: "flipped" stands at 45 to 68 across and 10 to
# 33 down, its left column yellow and its right column blue in every row,
# with the window's black just outside.
app=$(own turned_edges.yobj)
cp "$fixtures/split.png" "$(dirname "$app")/" || fail "cannot copy split.png"
mkdir -p "$out/shots"
WYM_HEADLESS_SHOTS="$out/shots" "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
status=$?
[ "$status" = 0 ] || fail "wym exited with $status: $(cat "$out/stderr.txt")"
for y in 10 15 21 22 28 33; do
  got=$(shot_colours "$out/shots/Turns.ppm" 44 "$y"  45 "$y"  68 "$y"  69 "$y" | tr '\n' '|')
  want="0 0 0|255 255 0|0 128 255|0 0 0|"
  [ "$got" = "$want" ] || fail "row $y of the flipped picture shows $got at x = 44, 45, 68, 69, not $want"
done
