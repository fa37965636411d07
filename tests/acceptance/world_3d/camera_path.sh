# A camera's navigation points. A new camera stands at (0, 10, 100),
# looks at (0, 0, 0) with up (0, 1, 0), near 10, far 1000, and has 1000
# steps. "SetPath(path, steps)" sets the steps and samples the path at
# i × (length ÷ steps); "SetCamera(n)" takes point n (an open path has
# none beyond its last point: the camera stays; a closed path wraps n
# round to n mod steps), and the eye goes there while the center keeps its
# distance from the eye, ahead along the path. The world takes the view
# of its current camera.
WYM_TIMEOUT_MS=30000 run 0 "$(own camera_path.yobj)"
said="$out/camera.txt"
expect_written "$said" "fresh eye (0,10,100) center (0,0,0) up (0,1,0) steps 1000 near 10 far 1000"
expect_written "$said" "steps 4"
# line <label>: that line's numbers: eye x y z, center x y z, world eye x y z.
numbers() {
  local line; line=$(grep "^$1 eye" "$said") || fail "no \"$1\" in: $(cat "$said")"
  echo "$line" | sed -e 's/^[a-z]* [0-9]* //' -e 's/[a-z]*//g' | tr -c '0-9.\n-' ' '
}
# close <label> <expected numbers>: each within 0.01.
close() {
  local got; got=$(numbers "$1")
  echo "$got | $2" | awk -F'|' '{ n = split($1, a, " "); m = split($2, b, " ")
    if (n != m) exit 1; for (i = 1; i <= n; i++) { d = a[i] - b[i]; if (d < -0.01 || d > 0.01) exit 1 } }' ||
    fail "$1: expected eye, center and world eye $2, got $got"
}
# Point 2 of the open path is (20, 0, 0); the center 20 ahead along x.
close "open 2" "20 0 0 40 0 0 20 0 0"
# Point 7 of four does not exist: the camera stays.
close "open 7" "20 0 0 40 0 0 20 0 0"
# The closed square: point 9 is point 1, (5, 0, 0); point 11 is point 3,
# (10, 0, -5). The center stays 20 away from the eye, in the path's plane.
for label in "closed 9:5 0 0" "closed 11:10 0 -5"; do
  name=${label%%:*} want=${label#*:}
  got=$(numbers "$name")
  echo "$got | $want" | awk -F'|' '{ split($1, a, " "); split($2, b, " ")
    for (i = 1; i <= 3; i++) { d = a[i] - b[i]; if (d < -0.01 || d > 0.01) exit 1; d = a[i + 6] - b[i]; if (d < -0.01 || d > 0.01) exit 1 }
    dx = a[4] - a[1]; dy = a[5] - a[2]; dz = a[6] - a[3]; r = sqrt(dx * dx + dy * dy + dz * dz)
    if (r < 19.99 || r > 20.01 || dy < -0.01 || dy > 0.01) exit 1 }' ||
    fail "$name: expected the eye (and the world eye) at ($want) and the center 20 away in the plane y 0, got $got"
done
