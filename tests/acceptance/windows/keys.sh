# A window on the X server: its size in pixels (win_width, win_height),
# its background colour (bkg_color), a child window (win_style Child) of
# its own colour at its place; keys reach the window's OnKey as engine key
# codes (a letter its lower-case character, Left 9, F10 0x10000009);
# a new bkg_color shows at once; Esc, with EnableEsc in win_style, closes
# the window through its OnWindowDestroy handler, not OnKey.
start_player keys.yobj
shown "Key window" >"$out/shown.txt"
set -- $(head -n 1 "$out/shown.txt")
[ "$3 $4" = "300 200" ] || fail "the window is $3 x $4 pixels, not 300 x 200"
wait_colour "Key window" 250 170 "200 40 40"
wait_colour "Key window" 70 60 "0 0 255"
# The child window covers (20, 20) to (119, 99) of the window, no more.
colours=$(probe window "Key window" 21 21 118 98 19 60 70 100 121 60 | tail -n +2 | tr '\n' '|')
[ "$colours" = "0 0 255|0 0 255|200 40 40|200 40 40|200 40 40|" ] || fail "the child window does not cover (20, 20) to (119, 99): $colours"
input key "Key window" a
input key "Key window" Left
input key "Key window" F10
input key "Key window" g
wait_colour "Key window" 250 170 "40 200 40"
input key "Key window" Escape
finish 0
cat > "$out/want.txt" <<'TEXT'
97
9
268435465
103
closing
TEXT
# (Key code 0, which some keys also bring along, is no key and not checked.)
grep -vx 0 "$out/keys.txt" >"$out/keys_seen.txt"
diff "$out/want.txt" "$out/keys_seen.txt" >"$out/diff.txt" || fail "keys.txt differs: $(cat "$out/diff.txt")"
