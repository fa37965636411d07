# A drop list opens its list under itself from its drop button; choosing
# an entry there puts the entry's text into the drop list and calls
# OnSelect with the chosen entry (a "StringIcon", the entry AddItems made
# of a text); CurrentNumber then answers its place (the second: 1).
start_player choose.yobj
shown Chooser
sleep 0.3
# The drop button, at the right end of the drop list (128 x 22 pixels).
input click Chooser 128 21
sleep 0.5
# "green", the second line of the opened list.
input click Chooser 40 66
for _ in $(seq 50); do [ -s "$out/choice.txt" ] && break; sleep 0.1; done
input key Chooser q
finish 0
expect_written "$out/choice.txt" 'chosen:String="StringIcon ";'
expect_written "$out/choice.txt" 'text:String="green";'
expect_written "$out/choice.txt" "number:Int=1;"
