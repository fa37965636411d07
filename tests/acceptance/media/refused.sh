# With nobody to answer, a request to a host the application was not
# loaded from is refused: nothing reaches the server, the request answers
# nothing, and standard error and the error log name the refused address.
app=$(own requests.yobj)
"$HTTP_LISTENER" > "$out/listener.txt" &
listener=$!
for _ in $(seq 50); do [ -s "$out/listener.txt" ] && break; sleep 0.1; done
address=$(head -n 1 "$out/listener.txt")
sed -i "s|ADDRESS|$address|" "$app"
run 0 "$app"
# A request that had come would have been answered, and its line printed,
# while the application waited.
kill $listener 2>/dev/null
grep -q "GET" "$out/listener.txt" && fail "the refused request reached the server: $(cat "$out/listener.txt")"
# No answer: the text stays without a value.
expect_written "$out/answer.txt" 'answer:String;'
expect_text "127.0.0.1"
expect_written "$WYM_WORKDIR/work/error.log" "127.0.0.1"
