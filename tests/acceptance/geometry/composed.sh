# GetTM2D's order of parts, the order of a product, an inverse, a direction
# through a move, a direction through a 3D matrix and the cross product.
app=$(own composed.yobj)
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
got=$?
[ "$got" -eq 0 ] || fail "exit status $got, expected 0: $(cat "$out/stderr.txt")"
expected='move and turn (96 pixel,96 pixel)
products (96 pixel,96 pixel) (0 pixel,192 pixel)
inverse (96 pixel,96 pixel)
about a centre (288 pixel,96 pixel)
direction (96 pixel,0 pixel)
3d 2 2 2
cross 0 0 1'
[ "$(cat "$out/composed.txt")" = "$expected" ] || fail "composed.txt holds: $(cat "$out/composed.txt")"
[ ! -s "$out/stderr.txt" ] || fail "standard error: $(cat "$out/stderr.txt")"
