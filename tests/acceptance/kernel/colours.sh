# Colour built-ins: MakeColor truncates to the low eight bits (300 gives
# 44) and in mode 1 takes fractions (0.5 gives 128); ColorComponents in
# mode 1 gives fractions, else bytes; BlendColor mixes c1 x f + c2 x (1 - f)
# (mode 1 alpha too), clamps the factor to 1, and in mode 3 adds, capped at
# 255; InvertColor in mode 1 gives black for a light colour and white for
# a dark one, in mode 0 the complement with the alpha kept. Texts: URL
# encoding (a blank "+", "&" "%26") and decoding ("%4a" "J"); StrSeparate
# splits at commas and semicolons and drops the blanks after them.
app=$(own colours.yobj)
run 0 "$app"
[ -f "$out/colours.txt" ] || fail "the application wrote no colours.txt"
cat > "$out/want.txt" <<'TEXT'
make (44, 0, 0, 255) (128, 128, 128, 255)
components (1;4) (255;4)
blend (100, 50, 100, 255) (200, 100, 0, 255) (255, 200, 0, 255)
invert (0, 0, 0, 255) (255, 255, 255, 255) (245, 235, 225, 40)
url a+b%26c x yJ
words 3 [a] [b] [c]
TEXT
diff "$out/want.txt" "$out/colours.txt" >"$out/diff.txt" || fail "colours.txt differs: $(cat "$out/diff.txt")"
