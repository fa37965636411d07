# Touch sensor: a drawable hands the pointer's events to its sensor; a
# SensorTouch raises "OnEnter" (is_over true) when the pointer comes onto
# its target, "OnLeave" (is_over false) when it goes, "OnPress" (in_touch
# true) and "OnRelease" (in_touch false) for a button on the target; the
# touched point of a 3D target is its position: the middle of the front
# face of a box of 40 about the origin is (0, 0, 20).
start_player sensor.yobj
shown "Touch sensor"
wait_colour "Touch sensor" 5 5 "0 0 160"
for _ in $(seq 100); do
  set -- $(probe window "Touch sensor" 160 120 | sed -n 2p)
  [ "${1:-0}" -gt $(( ${2:-0} + 60 )) ] && break
  sleep 0.1
done
input move "Touch sensor" 10 10
input move "Touch sensor" 160 120
sleep 0.3
input move "Touch sensor" 10 10
sleep 0.3
input move "Touch sensor" 160 120
sleep 0.3
input click "Touch sensor" 160 120
finish 0
expect_written "$out/sensor.txt" 'heard:String="enter(over) leave(away) enter(over) press(held) release(free)";'
expect_written "$out/sensor.txt" 'position=(0,0,20);'
