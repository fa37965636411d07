# A door is a panel of width x height units centred on its origin (8 x 10
# unless given) facing the viewer; a width set while it is shown rebuilds
# it. Points at the middle, 22 and 30 pixels to the right (3.4 and 4.7
# units) and 36 pixels below (5.6 units) of each world's middle show the
# door's grey or the world's blue.
shoot_window "$(own doors.yobj)" Doors
kind() { # r g b: the door's grey, the world's blue, or the colour itself
  if [ "$1" = 0 ] && [ "$2" = 0 ] && [ "$3" = 128 ]; then echo world
  elif [ "$1" -gt 100 ] && [ $(( $1 - $2 )) -le 10 ] && [ $(( $2 - $1 )) -le 10 ] &&
       [ $(( $1 - $3 )) -le 10 ] && [ $(( $3 - $1 )) -le 10 ]; then echo door
  else echo "($1 $2 $3)"; fi
}
got=""
while read -r r g b; do got+="$(kind "$r" "$g" "$b") "; done < <(
  shot_colours "$picture" 64 64  86 64  94 64  64 100  192 64  214 64  222 64)
want="door door world world door world world "
[ "$got" = "$want" ] || fail "the doors show $got, not $want"
