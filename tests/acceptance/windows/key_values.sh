# A key handler is given the key code: taken as an Int and written as a
# text it is the number ("[97]" for "a", "[9]" for Left).
start_player key_values.yobj
shown "Key values"
input key "Key values" a
input key "Key values" Left
input key "Key values" q
finish 0
expect_written "$out/key_values.txt" "[97]"
expect_written "$out/key_values.txt" "[9]"
