# Picking in the zones of a walk-through world. The zone the viewer stands
# in is loaded from zone_path ("<zone_path>/z0_0_0.yobj", its objects moved
# under a zone named "$z0_0_0"), and OnEnterZone tells its index. A press
# on a shape of a zone goes to that shape, then to the world's handler; the
# world's Pick finds the shape inside the zone with a filter naming the
# zones and without one, though the zone is not marked for picking. A
# hidden zone is never picked: it is no longer drawn, and a press finds
# nothing in it.
mkdir -p "$out/pick_zones" && cp "$fixtures/pick_zones/z0_0_0.yobj" "$out/pick_zones/"
start_player zone_pick.yobj
shown "Zones"
# The ball stands right in front of the eye: the middle of the world is red.
for _ in $(seq 300); do
  seen=$(probe window "Zones" 100 100 2>/dev/null | sed -n 2p)
  awk -v c="$seen" 'BEGIN { split(c, v, " "); exit !(v[1] > 150 && v[2] < 100 && v[3] < 100) }' && break
  sleep 0.1
done
awk -v c="$seen" 'BEGIN { split(c, v, " "); exit !(v[1] > 150 && v[2] < 100 && v[3] < 100) }' ||
  fail "the ball of zone (0, 0, 0) is not shown in the middle of the world: $seen"
input click "Zones" 100 100
picked="$out/picked.txt"
for _ in $(seq 100); do grep -q '^press 1' "$picked" 2>/dev/null && break; sleep 0.1; done
expect_written "$picked" "entered zone 0 0 0"
expect_written "$picked" "ball pressed in \$z0_0_0"
expect_written "$picked" "press 1: filtered ball plain ball in \$z0_0_0"
# The hidden zone is drawn no more: the world's background shows.
wait_colour "Zones" 100 100 "0 0 128"
input click "Zones" 100 100
finish 0
expect_written "$picked" "press 2: filtered none plain none"
[ "$(grep -c 'ball pressed' "$picked")" -eq 1 ] || fail "the ball of a hidden zone took a press: $(cat "$picked")"
