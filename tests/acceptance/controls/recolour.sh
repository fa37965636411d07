# A double click on a colour swatch opens the colour dialogue for it,
# titled with the translation of "ChangeColor" (the key itself without a
# dictionary), " - " and the swatch's name. In the RGB model its first
# channel input holds the red; a new value typed there and Enter make the
# new colour, which the dialogue's "NewColor" swatch shows. Okay closes
# the dialogue; the swatch keeps the new colour (read back through the
# colour field's own model, so within a step or two of each channel) and
# raises OnColorChanged.
start_player recolour.yobj
shown Painter
wait_colour Painter 50 40 "10 20 30"
input click Painter 50 40 1 2
title="ChangeColor - sky"
input shown "$title" || fail "no colour dialogue \"$title\" opened"
sleep 0.5
# The red channel's input.
input click "$title" 40 149
for k in End BackSpace BackSpace BackSpace 2 0 0 Return; do input key "$title" "$k"; done
# The "NewColor" swatch.
wait_colour "$title" 180 74 "200 20 30"
# "Okay".
input click "$title" 414 445
input gone "$title" || fail "Okay left the colour dialogue open"
for _ in $(seq 50); do [ -s "$out/colour.txt" ] && break; sleep 0.1; done
[ -s "$out/colour.txt" ] || fail "the swatch raised no OnColorChanged"
tr -d '(),' < "$out/colour.txt" | awk '{ w[1] = 200; w[2] = 20; w[3] = 30; for (i = 1; i <= 3; i++) { d = $i - w[i]; if (d < 0) d = -d; if (d > 3) exit 1 } }' ||
  fail "the swatch took the colour $(cat "$out/colour.txt"), expected about (200, 20, 30)"
shown Painter 50 40 > "$out/swatch.txt"
tail -n 1 "$out/swatch.txt" | awk '{ w[1] = 200; w[2] = 20; w[3] = 30; for (i = 1; i <= 3; i++) { d = $i - w[i]; if (d < 0) d = -d; if (d > 3) exit 1 } }' ||
  fail "the swatch shows $(tail -n 1 "$out/swatch.txt"), expected about 200 20 30"
input key Painter q
finish 0
