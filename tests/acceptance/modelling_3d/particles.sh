# Particles: an emitter with AutoStart starts by itself and its particles,
# points of "size" pixels without a template, show the colours of
# "colors"; "Stop" with ClearOnStop removes all particles and redraws, so
# nothing of them stays. The world ends by the user's "q".
greens() {
  set -- $(probe window "Sparks" | head -n 1)
  import -window root -display "$DISPLAY" -crop "320x240+$1+$2" -depth 8 "$out/sparks.ppm" 2>/dev/null || fail "no screen picture"
  hue_count "$out/sparks.ppm" 0 319 0 239 green
}
start_player particles.yobj
shown "Sparks"
wait_colour "Sparks" 3 3 "0 0 0"
n=0
for _ in $(seq 50); do n=$(greens); [ "$n" -gt 20 ] && break; sleep 0.2; done
[ "$n" -gt 20 ] || fail "no green sparks seen ($n green points)"
input key "Sparks" s
for _ in $(seq 50); do n=$(greens); [ "$n" -eq 0 ] && break; sleep 0.2; done
[ "$n" -eq 0 ] || fail "$n green points stay after Stop with ClearOnStop"
input key "Sparks" q
finish 0
expect_written "$out/sparks.txt" 'quit_by:String="key";'
