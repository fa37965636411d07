# An extrusion's top cap sits at the start of its spine and its bottom cap
# at the end, each in its own colour; the caps' colours are opaque white
# unless given. The middle of each body shows the cap that faces the
# viewer; around them the world's dark blue.
shoot_window "$(own caps.yobj)" Caps
kind() { # r g b: which colour it is, or the colour itself
  if [ "$1" -gt 150 ] && [ "$2" -lt 60 ] && [ "$3" -lt 60 ]; then echo red
  elif [ "$1" -lt 60 ] && [ "$2" -gt 150 ] && [ "$3" -lt 60 ]; then echo green
  elif [ "$1" -gt 200 ] && [ "$2" -gt 200 ] && [ "$3" -gt 200 ]; then echo white
  elif [ "$1" = 0 ] && [ "$2" = 0 ] && [ "$3" = 128 ]; then echo world
  else echo "($1 $2 $3)"; fi
}
got=""
while read -r r g b; do got+="$(kind "$r" "$g" "$b") "; done < <(
  shot_colours "$picture" 26 64  64 64  102 64  45 64  64 20)
want="red green white world world "
[ "$got" = "$want" ] || fail "the caps show $got, not $want"
