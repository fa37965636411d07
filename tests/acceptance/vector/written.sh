# Vector styles in text: Watermark is read into a shape's style but left
# out when the style is written, AbsoluteScale is written; "antialiasing"
# is a second view of the pen style's Antialiasing bit: setting it keeps
# Watermark in the pen style, and a saved shape holds only pen_style.
app=$(own written.yobj)
run 0 "$app"
f="$out/shape.txt"
[ -f "$f" ] || fail "no shape.txt written"
style=$(grep -E '^\s*style\s*=' "$f")
echo "$style" | grep -q AbsoluteScale || fail "the written style lacks AbsoluteScale: $style"
echo "$style" | grep -q Watermark && fail "the written style names Watermark: $style"
pen=$(grep -E '^\s*pen_style\s*=' "$f")
echo "$pen" | grep -q Antialiasing && echo "$pen" | grep -q Watermark || fail "the written pen style is not Antialiasing and Watermark: $pen"
grep -q -E '^\s*antialiasing' "$f" && fail "the saved shape holds antialiasing: $(cat "$f")"
true
