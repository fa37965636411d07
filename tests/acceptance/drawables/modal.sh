# A modal dialogue (style Modal) opened by OpenDialog runs its own loop
# over the window: the window it was opened over takes no keys meanwhile,
# Esc closes it (EnableEsc), and OpenDialog returns only then.
start_player modal.yobj
shown "Modal owner"
input key "Modal owner" d
shown "Asking"
wait_colour "Asking" 100 50 "250 250 0"
input key "Modal owner" x
sleep 0.5
grep -q returned "$out/modal.txt" && fail "OpenDialog returned while its dialogue was open"
input key "Asking" Escape
input gone "Asking"
input key "Modal owner" q
finish 0
printf 'key 100\nreturned\nkey 113\n' >"$out/want.txt"
diff "$out/want.txt" "$out/modal.txt" >"$out/diff.txt" || fail "modal.txt differs: $(cat "$out/diff.txt")"
