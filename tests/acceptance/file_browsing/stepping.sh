# File enumerators that loop, swing back and shuffle: the files each step
# answers, when the last-file and all-listed events come, and the count
# before and after the first step.
app=$(own stepping.yobj)
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
got=$?
[ "$got" -eq 0 ] || fail "exit status $got, expected 0: $(cat "$out/stderr.txt")"
f="$out/stepping.txt"
[ "$(sed -n 1p "$f")" = "before 0" ] || fail "before the first step: $(sed -n 1p "$f")"
[ "$(sed -n 2p "$f")" = "loop a.txtb.txtc.txta.txt 1 2 last 3 all 4 of 3" ] || fail "looping: $(sed -n 2p "$f")"
[ "$(sed -n 3p "$f")" = "swing a.txtb.txtc.txtc.txt" ] || fail "swinging back: $(sed -n 3p "$f")"
# Each round of the shuffled one shows the three files once.
for r in $(sed -n 's/^shuffled //p' "$f"); do
  [ "$(echo "$r" | sed 's/\.txt/&\n/g' | grep . | sort | tr -d '\n')" = "a.txtb.txtc.txt" ] ||
    fail "a shuffled round shows $r, not each file once"
done
[ "$(sed -n 4p "$f" | wc -w)" -eq 3 ] || fail "shuffled: $(sed -n 4p "$f")"
[ "$(sed -n 5p "$f")" = "index 1 c.txt b.txt a.txt" ] || fail "index and steps: $(sed -n 5p "$f")"
[ ! -s "$out/stderr.txt" ] || fail "standard error: $(cat "$out/stderr.txt")"
