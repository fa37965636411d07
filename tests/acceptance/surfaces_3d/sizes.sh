# A plane's x_size and y_size and a sphere's r in world units: the points
# just inside their edges show the surface's colour, those just outside
# the background.
hue_of() { # r g b -> green/red/grey/other
  set -- $1
  if [ "$2" -gt $(($1 + 60)) ] && [ "$2" -gt $(($3 + 60)) ]; then echo green
  elif [ "$1" -gt $(($2 + 60)) ] && [ "$1" -gt $(($3 + 60)) ]; then echo red
  elif [ "$1 $2 $3" = "96 96 96" ]; then echo grey
  else echo other; fi
}
wanted="green grey green grey red grey red grey"
names="plane-left beyond-left plane-top beyond-top ball-right beyond-right ball-top beyond-top"
check() { # reader...
  places=$(sed -n 's/.*places:String="\(.*\) ";/\1/p' "$out/sizes.txt")
  [ "$(echo $places | wc -w)" -eq 8 ] || { echo "sizes.txt holds: $(cat "$out/sizes.txt")"; return; }
  set -- $wanted
  i=1
  for p in $places; do
    c=$("$reader" ${p%,*} ${p#*,})
    [ "$(hue_of "$c")" = "$1" ] || echo "$(echo $names | cut -d' ' -f$i) at ($p) shows $c, not $1"
    shift; i=$((i + 1))
  done
}
if [ "$mode" = headless ]; then
  app=$(own sizes.yobj)
  export WYM_HEADLESS_SHOTS="$out/shots"
  mkdir -p "$WYM_HEADLESS_SHOTS"
  WYM_TIMEOUT_MS=2500 "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
  got=$?
  [ "$got" -eq 124 ] || fail "exit status $got, expected 124 (nobody presses q)"
  from_shot() { shot_colours "$WYM_HEADLESS_SHOTS/Sizes.ppm" "$1" "$2"; }
  reader=from_shot
  wrong=$(check)
  [ -z "$wrong" ] || fail "$wrong"
else
  start_player sizes.yobj
  shown "Sizes"
  wait_colour "Sizes" 3 3 "96 96 96"
  for _ in $(seq 100); do grep -q places "$out/sizes.txt" 2>/dev/null && break; sleep 0.1; done
  from_window() { probe window "Sizes" "$1" "$2" | sed -n 2p; }
  reader=from_window
  wrong=$(check)
  [ -z "$wrong" ] || fail "$wrong"
  input key "Sizes" q
  finish 0
fi
