# Fog: with a fog density the far box takes the fog's colour; Fog(0) stores
# the density 0, no fog, and the box shows its own red again. Transparency:
# a material of transparency 0.5 lets the background behind it show through,
# so the ball's middle mixes red with the blue behind. The world ends by
# the user's "q".
near() { # "r g b" "r g b" within 12 a channel
  set -- $1 $2
  for i in 1 2 3; do
    a=$(eval echo \${$i}) b=$(eval echo \${$((i + 3))})
    [ $((a - b)) -le 12 ] && [ $((b - a)) -le 12 ] || return 1
  done
}
start_player looks.yobj
shown "Fog and glass"
wait_colour "Fog and glass" 5 5 "0 0 0"
wait_colour "Fog and glass" 245 5 "0 0 255"
for _ in $(seq 100); do
  c=$(probe window "Fog and glass" 120 120 | sed -n 2p)
  near "$c" "255 128 0" && break
  sleep 0.1
done
near "$c" "255 128 0" || fail "the fogged box shows $c, not the fog's 255 128 0"
g=$(probe window "Fog and glass" 360 120 | sed -n 2p)
set -- $g
[ "$1" -gt 60 ] && [ "$3" -gt 60 ] && [ "$2" -lt 60 ] || fail "the half transparent ball shows $g, not red mixed with blue"
input key "Fog and glass" f
for _ in $(seq 100); do
  c=$(probe window "Fog and glass" 120 120 | sed -n 2p)
  set -- $c
  [ "$1" -gt $(($2 + 100)) ] && [ "$1" -gt $(($3 + 100)) ] && break
  sleep 0.1
done
[ "$1" -gt $(($2 + 100)) ] || fail "after Fog(0) the box shows $c, not red"
input key "Fog and glass" q
finish 0
expect_written "$out/looks.txt" 'quit_by:String="key";'
