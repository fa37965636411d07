# A text button's shortcut letter, pressed with Alt, works the button as
# a click does: it pops out (OnButtonRelease) and is activated
# (OnButtonActivate).
start_player buttons.yobj
shown Panel
for _ in $(seq 100); do [ -s "$out/buttons.txt" ] && break; sleep 0.1; done
input key Panel Alt_L+k
for _ in $(seq 50); do grep -qF 'keep:String="release activate ";' "$out/buttons.txt" && break; sleep 0.1; done
expect_written "$out/buttons.txt" 'keep:String="release activate ";'
input click Panel 340 165
finish 0
