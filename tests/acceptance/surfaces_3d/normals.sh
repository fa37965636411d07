# A plane's normal decides which of its sides the viewer sees: its front
# material when the normal points at the viewer, its back material when
# it points away, and nothing above or below a plane seen edge on.
hue_of() { # r g b -> green/blue/grey/other
  set -- $1
  if [ "$2" -gt $(($1 + 60)) ] && [ "$2" -gt $(($3 + 60)) ]; then echo green
  elif [ "$3" -gt $(($1 + 60)) ] && [ "$3" -gt $(($2 + 60)) ]; then echo blue
  elif [ "$1 $2 $3" = "96 96 96" ]; then echo grey
  else echo other; fi
}
wanted="green blue grey grey"
names="facing away above-flat below-flat"
check() { # reader...
  places=$(sed -n 's/.*places:String="\(.*\) ";/\1/p' "$out/normals.txt")
  [ "$(echo $places | wc -w)" -eq 4 ] || { echo "normals.txt holds: $(cat "$out/normals.txt")"; return; }
  set -- $wanted
  i=1
  for p in $places; do
    c=$("$reader" ${p%,*} ${p#*,})
    [ "$(hue_of "$c")" = "$1" ] || echo "$(echo $names | cut -d' ' -f$i) at ($p) shows $c, not $1"
    shift; i=$((i + 1))
  done
}
if [ "$mode" = headless ]; then
  app=$(own normals.yobj)
  export WYM_HEADLESS_SHOTS="$out/shots"
  mkdir -p "$WYM_HEADLESS_SHOTS"
  WYM_TIMEOUT_MS=2500 "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
  got=$?
  [ "$got" -eq 124 ] || fail "exit status $got, expected 124 (nobody presses q)"
  from_shot() { shot_colours "$WYM_HEADLESS_SHOTS/Normals.ppm" "$1" "$2"; }
  reader=from_shot
  wrong=$(check)
  [ -z "$wrong" ] || fail "$wrong"
else
  start_player normals.yobj
  shown "Normals"
  wait_colour "Normals" 3 3 "96 96 96"
  for _ in $(seq 100); do grep -q places "$out/normals.txt" 2>/dev/null && break; sleep 0.1; done
  from_window() { probe window "Normals" "$1" "$2" | sed -n 2p; }
  reader=from_window
  wrong=$(check)
  [ -z "$wrong" ] || fail "$wrong"
  input key "Normals" q
  finish 0
fi
