# A movie plays its file in stream mode at the file's rate (ten frames a
# second here) and raises OnMovieStop when a tick finds it at the end of
# the stream; it knows its frame size (20 x 12); its duration is the
# frame's duration times the frame count in 100-nanosecond units (ten
# frames of a tenth of a second: 10000000). It
# draws its frame itself at its place and size: at the end the last frame,
# in the colour (180, 100, 110).
app=$(own movie.yobj)
"$MOVIE_CLIP_MAKER" "$out/clip.avi" || fail "no clip"
export ALSOFT_DRIVERS=null
export WYM_HEADLESS_SHOTS="$out/shots"; mkdir -p "$WYM_HEADLESS_SHOTS"
WYM_TIMEOUT_MS=20000 run 0 "$app"
m="$out/movie.txt"
expect_written "$m" 'size:String="20x12";'
expect_written "$m" "rate:Int=10;"
expect_written "$m" 'length:String="10000000";'
expect_written "$m" 'events:String="stop ";'
got=$(shot_colours "$WYM_HEADLESS_SHOTS/Cinema.ppm" 20 15)
echo "$got 180 100 110" | awk '{ for (i = 1; i <= 3; i++) { d = $i - $(i + 3); if (d < 0) d = -d; if (d > 12) exit 1 } }' ||
  fail "the last frame shows $got, expected about 180 100 110"
bg=$(shot_colours "$WYM_HEADLESS_SHOTS/Cinema.ppm" 35 15)
[ "$bg" = "0 0 0" ] || fail "right of the movie's 20 pixels the window shows $bg"
