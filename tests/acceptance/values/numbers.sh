# Remainders, Byte wrapping, an Int in a Float, texts, and the written forms of
# doubles, angles and a blank character.
app=$(own numbers.yobj)
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
got=$?
[ "$got" -eq 0 ] || fail "exit status $got, expected 0: $(cat "$out/stderr.txt")"
expected='remainder -1 1
byte 44
float -2.5
texts abcdef False True
angles 90 114.59 180'
[ "$(cat "$out/numbers.txt")" = "$expected" ] || fail "numbers.txt holds: $(cat "$out/numbers.txt")"
for line in 'half:Double=2.5;' 'whole:Double=3;' 'right:Angle=90;' 'wide:Angle=114.59;' 'turn:Angle=180;' "gap:Char=' ';"; do
  grep -qF "$line" "$out/kept.txt" || fail "kept.txt lacks $line: $(cat "$out/kept.txt")"
done
[ ! -s "$out/stderr.txt" ] || fail "standard error: $(cat "$out/stderr.txt")"
