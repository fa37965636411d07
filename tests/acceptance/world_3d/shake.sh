# The shake of a walk-through world: with a disturb d the up vector's x
# and z become the home up vector's (0, 1, 0) plus (r / 32670 - 0.5) d on
# every step, r a fresh random number each, so they stay within 0.2 of 0
# for d = 0.4 and change from step to step, while y stays 1. A world
# with the default disturb (0) keeps its up vector.
app=$(own shake.yobj)
run 0 "$app"
f="$out/shake.txt"
expect_written "$f" 'disturb:String="0'
shaken=$(sed -n 's/.*shaken:String="\([^"]*\)";.*/\1/p' "$f")
calm=$(sed -n 's/.*calm:String="\([^"]*\)";.*/\1/p' "$f")
[ -n "$shaken" ] || fail "no up vectors written: $(cat "$f")"
verdict=$(echo "$shaken" | tr '|' '\n' | grep -v '^$' | awk '
  { n++; if ($1 < -0.2001 || $1 > 0.2001 || $3 < -0.2001 || $3 > 0.2001) bad = bad " out of range: " $0
    if ($2 < 0.9999 || $2 > 1.0001) bad = bad " y not 1: " $0
    if ($1 != 0 || $3 != 0) off++; seen[$0] = 1 }
  END { d = 0; for (k in seen) d++
        if (n != 5) bad = bad " " n " samples"
        if (off < 4) bad = bad " the shaken up vector sat at home " (n - off) " times"
        if (d < 3) bad = bad " only " d " different up vectors"
        print (bad == "" ? "ok" : bad) }')
[ "$verdict" = ok ] || fail "shaken world:$verdict ($shaken)"
echo "$calm" | tr '|' '\n' | grep -v '^$' | awk '{ if ($1 != 0 || $2 != 1 || $3 != 0) exit 1 }' ||
  fail "the calm world's up vector moved: $calm"
