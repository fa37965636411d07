# A movie given a width and a height draws its frames scaled to them: the
# 20 x 12 clip at 40 x 24 covers that box with its last frame (about
# (180, 100, 110)) at the end, and no more.
app=$(own big_movie.yobj)
"$MOVIE_CLIP_MAKER" "$out/clip.avi" || fail "no clip"
export ALSOFT_DRIVERS=null
export WYM_HEADLESS_SHOTS="$out/shots"; mkdir -p "$WYM_HEADLESS_SHOTS"
WYM_TIMEOUT_MS=20000 run 0 "$app"
shot="$WYM_HEADLESS_SHOTS/BigScreen.ppm"
check_point() { # check_point <x> <y> <r g b> <tolerance> <what>
  local got; got=$(shot_colours "$shot" "$1" "$2")
  echo "$got $3 $4" | awk '{ for (i = 1; i <= 3; i++) { d = $i - $(i + 3); if (d < 0) d = -d; if (d > $7) exit 1 } }' ||
    fail "$5 at ($1, $2) shows $got, expected $3"
}
check_point 12 12 "180 100 110" 12 "the scaled frame's top left"
check_point 48 32 "180 100 110" 12 "the scaled frame's bottom right"
check_point 52 20 "0 0 0" 0 "right of the scaled frame"
check_point 20 36 "0 0 0" 0 "below the scaled frame"
