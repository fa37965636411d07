# A request that waits (HTTPCommand with wait) answers the body of the
# server's response; the request goes out as "GET <path> HTTP/1.0". The
# form encoding keeps letters, digits, '-', '_' and '.', writes a blank as
# '+' and other bytes as '%' and two capital hexadecimal digits; decoding
# reads '+' and '%xx' (either case) back. The application comes from a
# file and has no host of its own, so the request is asked for; here the
# test's answer agrees (nobody could answer otherwise).
app=$(own requests.yobj)
"$HTTP_LISTENER" > "$out/listener.txt" &
listener=$!
for _ in $(seq 50); do [ -s "$out/listener.txt" ] && break; sleep 0.1; done
address=$(head -n 1 "$out/listener.txt")
case $address in http://127.0.0.1:*) ;; *) fail "no listener address: $(cat "$out/listener.txt")" ;; esac
sed -i "s|ADDRESS|$address|" "$app"
WYM_DIALOG_ANSWER=0 run 0 "$app"
wait $listener
expect_written "$out/answer.txt" 'answer:String="answered";'
expect_written "$out/answer.txt" 'encoded:String="a+b%26c";'
expect_written "$out/answer.txt" 'decoded:String="a b//";'
expect_written "$out/listener.txt" "GET /scores/list?page=2 HTTP/1.0"
