# The tunnel of a walk-through world: its spine becomes the camera's track
# (the camera's navigation points along the spine, "steps" of them, one
# every length ÷ steps), and every step moves the camera's place on the
# track by trunc(-direction.y × speed) points: the eye stands on the track
# point, the center the same distance ahead along the track's direction.
# At the end of an open track OnCameraEnd is raised and nothing moves.
WYM_TIMEOUT_MS=30000 run 0 "$(own tunnel.yobj)"
track="$out/track.txt"
[ -f "$track" ] || fail "the application wrote no track.txt"
# point <step> <x> <cx>: that step's eye at (x, 0, 0), its center at (cx, 0, 0).
point() {
  local line; line=$(grep "^step $1 " "$track") || fail "no step $1 in: $(cat "$track")"
  echo "$line" | tr '(),' '   ' | awk -v x="$2" -v cx="$3" '
    function off(a, b) { d = a - b; return d < -0.01 || d > 0.01 }
    { if (off($4, x) || off($5, 0) || off($6, 0) || off($8, cx) || off($9, 0) || off($10, 0)) exit 1 }' ||
    fail "step $1: expected the eye at ($2, 0, 0) and the center at ($3, 0, 0): $line"
}
# 10 track points a step from point 0: points 10, 20, 30 ...
point 1 10 15
point 2 20 25
point 3 30 35
point 9 90 95
# Step 10 would reach point 100, beyond the last point (99) of the open
# track: the end is told and the eye stays on point 90.
expect_written "$track" "end at step 10"
point 10 90 95
point 12 90 95
