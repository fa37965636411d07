# A NumberOnly text input takes "+", "-" and the digits and refuses other
# keys: letters, and "." (no decimal numbers here); "x" only when the text
# is exactly "0", and the letters a to f only after "0x".
start_player numbers.yobj
shown Numbers
sleep 0.3
input click Numbers 90 32
for k in 4 q 2 period 7 x Return; do input key Numbers "$k"; done
for _ in $(seq 50); do grep -q 'plain:String="' "$out/numbers.txt" 2>/dev/null && break; sleep 0.1; done
input click Numbers 90 82
for k in 0 x f g 1 Return; do input key Numbers "$k"; done
for _ in $(seq 50); do grep -q 'hex:String="' "$out/numbers.txt" 2>/dev/null && break; sleep 0.1; done
input click Numbers 240 135
finish 0
expect_written "$out/numbers.txt" 'plain:String="427";'
expect_written "$out/numbers.txt" 'hex:String="0xf1";'
