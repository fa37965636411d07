# Accelerators: AddAccScript("Ctrl+S", block) runs the block when the user
# presses Ctrl and S in the window, and the key does not reach OnKey; a
# plain "s" does.
start_player accelerators.yobj
shown "Accelerated"
input key "Accelerated" Control_L+s
input key "Accelerated" s
input key "Accelerated" q
finish 0
# The Ctrl key itself may reach OnKey (key 21, "Ctrl"), and code 0 is no
# key: neither is checked.
grep -vx -e 'key 21' -e 'key 0' "$out/accelerators.txt" >"$out/seen.txt"
printf 'saved\nkey 115\nkey 113\n' >"$out/want.txt"
diff "$out/want.txt" "$out/seen.txt" >"$out/diff.txt" || fail "accelerators.txt differs: $(cat "$out/diff.txt")"
