# The grid zones of a walk-through world. The zone the viewer stands in is
# loaded on the first step from "<zone_path>/z<x>_<y>_<z>.yobj": a zone
# named "$z<x>_<y>_<z>" under the world receives the file's 3D objects and
# stands at (x, y, z) × zone_size, and OnEnterZone tells the index. Cells
# whose centres the view triangle does not reach are not loaded.
mkdir -p "$out/pick_zones" "$out/shots" && cp "$fixtures/pick_zones/z0_0_0.yobj" "$out/pick_zones/"
WYM_HEADLESS_SHOTS="$out/shots" WYM_TIMEOUT_MS=30000 run 0 "$(own zone_load.yobj)"
zones="$out/zones.txt"
expect_written "$zones" "entered zone 0 0 0"
[ "$(grep -c '^entered' "$zones")" -eq 1 ] || fail "OnEnterZone was raised more than once for one zone: $(cat "$zones")"
expect_written "$zones" "\$z0_0_0 ( ball )"
[ "$(grep -o '\$z' "$zones" | wc -l)" -eq 1 ] || fail "more zones than the viewer's own were loaded: $(cat "$zones")"
# The ball of the zone is drawn in front of the eye, lit red; the world's
# background around it.
shot="$out/shots/Zones.ppm"
shot_colours "$shot" 100 100 | awk '{ exit !($1 > 150 && $2 < 100 && $3 < 100) }' ||
  fail "the zone's red ball is not shown in the middle: $(shot_colours "$shot" 100 100)"
check_point 5 5 "0 0 128" "the world's background"
