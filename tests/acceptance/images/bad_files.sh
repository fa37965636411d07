# A picture file's kind is found from its extension without regard to
# case; a file without an extension, a PNG cut short, a text named ".png"
# and a missing file load no picture: those images show nothing and
# answer no size, and the application runs on to its end.
app=$(own bad_files.yobj)
for file in split.png SPLIT_UPPER.PNG no_extension cut_short.png not_a_picture.png; do
  cp "$fixtures/$file" "$(dirname "$app")/" || fail "cannot copy $file"
done
mkdir -p "$out/shots"
WYM_HEADLESS_SHOTS="$out/shots" "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
status=$?
[ "$status" = 0 ] || fail "wym exited with $status: $(cat "$out/stderr.txt")"
want=$'good 24x24\nupper 24x24\nbare 0x0\nshort 0x0\ntext 0x0\ngone 0x0'
got=$(cat "$(dirname "$app")/sizes.txt" 2>&1)
[ "$got" = "$want" ] || fail "the sizes are $(echo "$got" | tr '\n' '|'), not $(echo "$want" | tr '\n' '|')"
# The left and the right half of each image's place.
got=$(shot_colours "$out/shots/Loads.ppm" 14 20  30 20  44 20  60 20  74 20  104 20  134 20  164 20 | tr '\n' '|')
want="0 128 255|255 255 0|0 128 255|255 255 0|0 0 0|0 0 0|0 0 0|0 0 0|"
[ "$got" = "$want" ] || fail "the window shows $got, not $want"
