# Timers: a clause "at 0 for every 50 do 3 times" runs three times; two
# clauses due at the same time run in the order they were added; a
# stopped schedule runs nothing; the run ends when a clause quits.
app=$(own timers.yobj)
WYM_TIMEOUT_MS=20000 run 0 "$app"
printf 'repeat\nrepeat\nrepeat\nfirst at 300\nsecond at 300\nend\n' >"$out/want.txt"
diff "$out/want.txt" "$out/timers.txt" >"$out/diff.txt" || fail "timers.txt differs: $(cat "$out/diff.txt")"
