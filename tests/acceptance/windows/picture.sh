# Headless, a window is a picture in memory of its size: its background
# colour everywhere but where its child window lies (50, 25 to 89, 54),
# which shows the child's colour; the picture is left when it closes.
app=$(own picture.yobj)
mkdir -p "$out/shots"
WYM_HEADLESS_SHOTS="$out/shots" run 0 "$app"
ppm="$out/shots/Window_picture.ppm"
[ -f "$ppm" ] || fail "no picture of the window: $(ls "$out/shots" 2>&1)"
size=$(head -n 2 "$ppm" | tail -n 1)
[ "$size" = "200 100" ] || fail "the window's picture is $size, not 200 100"
got=$(shot_colours "$ppm" 5 5  199 99  50 25  89 54  49 40  90 40  70 24  70 55  70 40 | tr '\n' '|')
want="10 20 30|10 20 30|250 100 0|250 100 0|10 20 30|10 20 30|10 20 30|10 20 30|250 100 0|"
[ "$got" = "$want" ] || fail "the window's picture shows $got, not $want"
