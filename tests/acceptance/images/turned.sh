# An image's angle turns its picture about its center, given as fractions
# of its size; the angle is in degrees. Turned by 180 degrees the halves
# change sides; by 90 degrees they stand one above the other.
app=$(own turned.yobj)
cp "$fixtures/split.png" "$(dirname "$app")/" || fail "cannot copy split.png"
mkdir -p "$out/shots"
WYM_HEADLESS_SHOTS="$out/shots" "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
status=$?
[ "$status" = 0 ] || fail "wym exited with $status: $(cat "$out/stderr.txt")"
got=$(shot_colours "$out/shots/Turns.ppm" 14 22  30 22  49 22  65 22  92 13  92 31 | tr '\n' '|')
want="0 128 255|255 255 0|255 255 0|0 128 255|"
got_turns=${got#*|*|*|*|}
[ "${got%"$got_turns"}" = "$want" ] || fail "the plain and flipped pictures show $got, not $want..."
# Which half goes up at 90 degrees depends on the turn's sense, which
# the picture shows either way as one half above the other.
case "$got_turns" in
  "0 128 255|255 255 0|" | "255 255 0|0 128 255|") ;;
  *) fail "the quarter-turned picture shows $got_turns, not one half above the other" ;;
esac
