# Select chooses a child alone, or adds it with multiple; OnSelectChanged
# is raised by a choice alone only with notify, by an addition always, and
# not by deselecting everything (Select without a child); a drawable that
# is not in the frame is never selected. GetFirstSelect and GetNextSelect
# walk the chosen children in the order they were chosen.
app=$(own selection.yobj)
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
status=$?
[ "$status" = 0 ] || fail "wym exited with $status: $(cat "$out/stderr.txt")"
want=$'b alone: b (0)\nd added: b d (1)\na alone, told: a (2)\noutsider: a (2)\nnone: (2)\nc added: c (3)'
got=$(cat "$(dirname "$app")/selection.txt" 2>&1)
[ "$got" = "$want" ] || fail "the selection went $got, not $want"
