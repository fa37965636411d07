# Keys reach the walk-through world as soon as its window has the keyboard,
# with no click first. In the Steering mode Left sets the x input to -0.2
# and each step turns the view by omega (0.1) x 0.2 toward the left (the
# point looked at, straight ahead along -z, moves to negative x); releasing
# Left brings the x input back to 0, and the view keeps still from then on
# (at speed 0 nothing else moves it). PgUp raises the kept pitch of the
# view, the elevation, by 0.035.
start_player steer.yobj
shown Steer >/dev/null
f="$out/steer.txt"
moves() { sed -n 's/.*moves:Int=\([0-9-]*\);.*/\1/p' "$f" | head -n 1; }
for _ in $(seq 100); do grep -q 'steps:Int=[1-9]' "$f" 2>/dev/null && break; sleep 0.1; done
grep -q 'steps:Int=[1-9]' "$f" 2>/dev/null || fail "the world takes no steps"
sleep 0.5
[ "$(moves)" = 0 ] || fail "the view moved before any key: $(cat "$f")"
input key Steer Left
sleep 1
first=$(moves)
[ "${first:-0}" -gt 0 ] || fail "Left did not turn the view: $(cat "$f")"
awk -F'[=;]' '/center_x:Float=/ { exit !($2 < -0.01) }' "$f" || fail "Left turned the view to the right: $(cat "$f")"
sleep 0.5
second=$(moves)
sleep 0.5
third=$(moves)
[ "$second" = "$third" ] || fail "the view still turns after Left was released ($second, then $third moving steps)"
# PgUp raises the elevation kept by every step by 0.035.
input key Steer Prior
for _ in $(seq 50); do grep -q 'elevation:Float=0.035;' "$f" && break; sleep 0.1; done
expect_written "$f" 'elevation:Float=0.035;'
input key Steer q
finish 0
