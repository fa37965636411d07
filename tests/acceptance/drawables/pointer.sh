# A drawable whose draw_style has CursorSensitive hears the pointer come
# (OnCursorEnter) and go (OnCursorLeave).
start_player pointer.yobj
shown "Pointer pad"
wait_colour "Pointer pad" 10 10 "0 90 0"
input move "Pointer pad" 20 20
input move "Pointer pad" 150 100
wait_colour "Pointer pad" 10 10 "120 0 0"
input move "Pointer pad" 160 110
input move "Pointer pad" 280 180
wait_colour "Pointer pad" 10 10 "0 90 0"
input key "Pointer pad" q
finish 0
printf 'enter\nleave\n' >"$out/want.txt"
diff "$out/want.txt" "$out/pointer.txt" >"$out/diff.txt" || fail "pointer.txt differs: $(cat "$out/diff.txt")"
