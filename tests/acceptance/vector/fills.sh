# Fills of vector shapes and booleans of outlines, read off the picture
# the window leaves:
# - a linear rainbow fill runs from its first colour at start_pos to its
#   last at end_pos, smoothly between (half way: half of each);
# - a fill colour with an alpha between 0 and 255 is laid over what lies
#   behind (alpha 128 of blue over white: half way to blue);
# - the difference of two nested squares is a frame whose hole is empty;
# - And fills only where both outlines overlap, Or where either lies,
#   Diff where the first lies and the second does not.
mkdir -p "$out/shots"
WYM_HEADLESS_SHOTS="$out/shots" WYM_TIMEOUT_MS=30000 run 0 "$(own fills.yobj)"
shot="$out/shots/Fills.ppm"
# near <x> <y> <r g b> <tolerance> <what>
near() {
  local got; got=$(shot_colours "$shot" "$1" "$2")
  echo "$got $3" | awk -v t="$4" '{ for (i = 1; i <= 3; i++) { d = $i - $(i + 3); if (d < -t || d > t) exit 1 } }' ||
    fail "$5 at ($1, $2) shows $got, expected $3 within $4"
}
# The rainbow over x 10 to 90 of the first graph.
near 12 50 "255 0 0" 40 "the rainbow's start (red)"
near 88 50 "0 0 255" 40 "the rainbow's end (blue)"
near 50 50 "128 0 128" 30 "the rainbow half way"
near 50 20 "128 0 128" 30 "the rainbow half way, higher up (it runs across, not down)"
near 5 50 "255 255 255" 0 "left of the rainbow square"
# Translucent blue over white.
near 150 50 "128 128 255" 12 "the blue of alpha 128 over white"
near 105 50 "255 255 255" 0 "left of the translucent square"
# The frame: filled between the squares, empty in the hole.
near 220 50 "0 160 0" 0 "the frame"
near 250 50 "255 255 255" 0 "the frame's hole"
near 250 15 "0 160 0" 0 "the frame's top"
near 205 5 "255 255 255" 0 "outside the frame"
# P alone at (25, 25), P and Q at (50, 50), Q alone at (75, 75), neither
# at (75, 25) and (25, 75) of each graph of the lower row.
shade() { if [ "$1" = fill ]; then echo "0 160 0"; else echo "255 255 255"; fi; }
region() { # <graph x> <P alone> <both> <Q alone> <neither> <what>
  near $(($1 + 25)) 125 "$(shade "$2")" 0 "$6 where only P lies"
  near $(($1 + 50)) 150 "$(shade "$3")" 0 "$6 where P and Q overlap"
  near $(($1 + 75)) 175 "$(shade "$4")" 0 "$6 where only Q lies"
  near $(($1 + 75)) 125 "$(shade "$5")" 0 "$6 beside both"
  near $(($1 + 25)) 175 "$(shade "$5")" 0 "$6 beside both"
}
region 0 empty fill empty empty "the intersection (BoolAnd)"
region 100 fill fill fill empty "the union (BoolOr)"
region 200 fill empty empty empty "the difference (BoolDiff)"
