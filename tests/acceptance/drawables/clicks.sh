# Presses go to the drawable under the pointer, the front one where two
# overlap, with the place of the pointer relative to the drawable itself;
# a hidden
# drawable gets none; a right press reaches OnRButtonPress; a changed
# bkg_color of the child window shows at once.
start_player clicks.yobj
shown "Click board"
wait_colour "Click board" 10 10 "90 90 90"
wait_colour "Click board" 65 45 "0 0 200"
# Where only the back pad lies: board (20, 15), window (80, 55).
input click "Click board" 80 55
# Where both lie: board (100, 50), window (160, 90): the front pad.
input click "Click board" 160 90
wait_colour "Click board" 65 45 "255 255 0"
# On the hidden pad only: board (190, 110), window (250, 150).
input click "Click board" 250 150
input click "Click board" 80 55 3
wait_colour "Click board" 65 45 "0 200 0"
input click "Click board" 5 5
input key "Click board" q
finish 0
cat > "$out/want.txt" <<'TEXT'
back left 10 5
front left 40 20
back right
TEXT
diff "$out/want.txt" "$out/clicks.txt" >"$out/diff.txt" || fail "clicks.txt differs: $(cat "$out/diff.txt")"
