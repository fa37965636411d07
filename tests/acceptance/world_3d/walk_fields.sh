# A walk-through world's settings as it comes: x_visible, z_visible,
# wall_visible and cosmos_visible 20, tunnel_visible 50, omega 0.1, speed
# 0, speed_limit 100, resistance 0, accelerate 0.1, disturb 0, interval
# 50 ms, elevation 0, joy_speedup 2, joy_break 4, key_speedup 61 ("="),
# key_break 45 ("-"), foot_offset 0; zone_size (500, 0, 500); nav_style
# Steering (0). An elevation outside -1.4 ... 1.4 is refused and the old
# value kept; 1.4 is taken. Pause stops the steps (no "OnStep") while the
# timer keeps running, Continue lets them go on; a step comes every 50 ms.
app=$(own walk_fields.yobj)
run 0 "$app"
f="$out/fields.txt"
settings=$(sed -n 's/.*settings:String="\([^"]*\)";.*/\1/p' "$f")
want="20 20 20 20 50 0.1 0 100 0 0.1 0 50 0 2 4 61 45 0"
[ "$(echo $settings | awk '{ for (i = 1; i <= NF; i++) printf "%s%g", (i > 1 ? " " : ""), $i }')" = "$want" ] ||
  fail "settings: $settings, expected $want"
zone=$(sed -n 's/.*zone_size:String="\([^"]*\)";.*/\1/p' "$f")
[ "$(echo $zone | awk '{ printf "%g %g %g", $1, $2, $3 }')" = "500 0 500" ] || fail "zone_size: $zone, expected 500 0 500"
expect_written "$f" "style:Int=0;"
awk -F'[=;]' '/too_steep:Float=/ { exit !($2 == 0) }' "$f" || fail "an elevation of 1.5 was taken: $(grep too_steep "$f")"
awk -F'[=;]' '/[^_]steep:Float=|^\tsteep:Float=/ { exit !($2 > 1.3999 && $2 < 1.4001) }' "$f" || fail "an elevation of 1.4 was refused: $(grep steep "$f")"
count() { sed -n "s/.*$1:Int=\([0-9-]*\);.*/\1/p" "$f"; }
walking=$(count steps_walking) paused=$(count steps_paused) again=$(count steps_again)
# About ten steps in the 500 ms after the first 100 ms; a loaded machine
# may take fewer.
[ "${walking:-0}" -ge 3 ] || fail "only $walking steps while walking"
[ "${paused:-1}" -eq 0 ] || fail "$paused steps while paused"
[ "${again:-0}" -ge 3 ] || fail "only $again steps after Continue"
[ "${again:-0}" -le 12 ] || fail "$again steps in 500 ms, more than one every 50 ms"
