# ObjectBool shows the difference, intersection or union of its two
# sources, both sources when their boxes do not meet, and nothing without
# a second source. At each world's
# middle (64, 64 within it) and 25 pixels to its right (on the box, beside
# the bar) the picture shows body (red) or the world's dark blue.
shoot_window "$(own combined.yobj)" Combined
kind() { # r g b: red body, the world's blue, or the colour itself
  if [ "$1" -gt 100 ] && [ "$2" -lt 60 ] && [ "$3" -lt 60 ]; then echo body
  elif [ "$1" = 0 ] && [ "$2" = 0 ] && [ "$3" = 128 ]; then echo world
  else echo "($1 $2 $3)"; fi
}
got=""
while read -r r g b; do got+="$(kind "$r" "$g" "$b") "; done < <(
  shot_colours "$picture" 64 64  89 64  192 64  217 64  320 64  345 64  416 64  480 64  448 64  576 64  601 64)
# diff: hole, body; and: body, world; or: body, body; apart: left, right
# box, and nothing between them; alone: nothing.
want="world body body world body body body body world world world "
[ "$got" = "$want" ] || fail "the worlds show $got, not $want"
