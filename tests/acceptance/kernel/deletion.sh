# Delete takes an object out of its parent at once (its freeing waits for
# the main loop), takes it out of every group at once, takes its children
# along, and a global value that held it reads as no object afterwards.
app=$(own deletion.yobj)
WYM_TIMEOUT_MS=20000 run 0 "$app"
cat > "$out/want.txt" <<'TEXT'
before 3 group 2
gone True children 1 group 1
later group 1 children 1
later global True
TEXT
diff "$out/want.txt" "$out/deletion.txt" >"$out/diff.txt" || fail "deletion.txt differs: $(cat "$out/diff.txt")"
