# An image without a picture draws nothing and answers no size; SetPixmap
# shows the file given, found beside the application. LoadImageFromFile
# reads a picture without a drawable: ImageWidth and ImageHeight give its
# size in its file and ImagePath the file it came from.
app=$(own set_pixmap.yobj)
cp "$fixtures/split.png" "$(dirname "$app")/" || fail "cannot copy split.png"
mkdir -p "$out/shots"
WYM_HEADLESS_SHOTS="$out/shots" "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
status=$?
[ "$status" = 0 ] || fail "wym exited with $status: $(cat "$out/stderr.txt")"
want="before 0, after 24x24, read 24x24, path ends in split.png: True"
got=$(cat "$(dirname "$app")/read.txt" 2>&1)
[ "$got" = "$want" ] || fail "the pictures gave '$got', not '$want'"
got=$(shot_colours "$out/shots/Swap.ppm" 14 20  30 20  54 20  70 20 | tr '\n' '|')
want="0 0 0|0 0 0|0 128 255|255 255 0|"
[ "$got" = "$want" ] || fail "the window shows $got, not $want"
