# Figures on the ground and on the water. With OnGround a figure's height
# g is the ground's height plus half its own height (here 0 + 1); while it
# differs from g, "OnFootChange" is raised with the altitude g, and a
# handler that takes it keeps the figure where it is: with a foot_offset of
# 2 it is raised on every step. Unhandled, the figure is put at g plus
# foot_offset. With OnWater a figure floats at the water's height plus
# foot_offset and never dives ("OnIntoWater").
app=$(own footing.yobj)
run 0 "$app"
f="$out/footing.txt"
num() { sed -n "s/.*[^_a-z]$1:[A-Za-z]*=\([-0-9.e]*\);.*/\1/p" "$f" | head -n 1; }
near() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a - b < 0.001 && b - a < 0.001) }'; }
[ "$(num steps)" -ge 3 ] 2>/dev/null || fail "the world took too few steps: $(cat "$f")"
expect_written "$f" "same:Int=1;"
near "$(num altitude)" 1 || fail "OnFootChange told the altitude $(num altitude), expected 1"
near "$(num stand_y)" 10 || fail "a figure whose OnFootChange was taken moved to $(num stand_y), expected it kept at 10"
near "$(num placed_y)" 1 || fail "a figure on the ground stands at $(num placed_y), expected 1"
near "$(num floating_y)" 0.5 || fail "a figure on the water floats at $(num floating_y), expected 0.5"
expect_written "$f" "dives:Int=0;"
