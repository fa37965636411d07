# 2D transforms: a translation moves points; in a
# product the first factor acts last (a translation times a scale scales
# first); GetTM2D with both scales first, then translates; the inverse of
# a scale by (2, 4) maps (1, 1) to (0.5, 0.25). Angles with the x axis
# (written in degrees): (0, 1) 90, (0, -1) 270, (1, -0.00001) 0, (0, 0) 0;
# Acos of 2 is 0 and of -2 pi; (1,0,0) x (0,1,0) = (0,0,1). Points come
# back as XY records of lengths: 1 is an inch, written "96 pixel".
app=$(own transforms.yobj)
run 0 "$app"
[ -f "$out/transforms.txt" ] || fail "the application wrote no transforms.txt"
cat > "$out/want.txt" <<'TEXT'
identity (96 pixel,192 pixel)
translated (1056 pixel,2112 pixel)
products (1152 pixel,192 pixel) (2112 pixel,192 pixel)
composed (1152 pixel,192 pixel)
inverse (48 pixel,24 pixel)
angles 90 270 0 0
acos 0 180 90
cross (0,0,1) (0,0,-1)
TEXT
diff "$out/want.txt" "$out/transforms.txt" >"$out/diff.txt" || fail "transforms.txt differs: $(cat "$out/diff.txt")"
