# Touch sensor on a target without CursorSensitive: the world finds the
# node under a moving pointer with a pick that passes over nodes without
# "CursorSensitive", so the box is never under the pointer and its sensor
# hears no "OnEnter" or "OnLeave"; a press picks every node, so the press
# and the release on the box reach its sensor: "OnPress" (in_touch true)
# and "OnRelease" (in_touch false). The touched point of a 3D target is its
# position: the middle of the front face of a box of 40 about the origin is
# (0, 0, 20).
start_player sensor_plain.yobj
shown "Touch sensor of a plain box"
wait_colour "Touch sensor of a plain box" 5 5 "0 0 160"
for _ in $(seq 100); do
  set -- $(probe window "Touch sensor of a plain box" 160 120 | sed -n 2p)
  [ "${1:-0}" -gt $(( ${2:-0} + 60 )) ] && break
  sleep 0.1
done
input move "Touch sensor of a plain box" 10 10
input move "Touch sensor of a plain box" 160 120
sleep 0.3
input move "Touch sensor of a plain box" 10 10
sleep 0.3
input move "Touch sensor of a plain box" 160 120
sleep 0.3
input click "Touch sensor of a plain box" 160 120
finish 0
expect_written "$out/sensor.txt" 'heard:String="press(held) release(free)";'
expect_written "$out/sensor.txt" 'position=(0,0,20);'
