# Network play on this machine: a station hosts a session under its
# station name (StartAsServer; it is then the host), creates its player
# (Join); another station of the same game finds the session (ListServer),
# joins it (JoinPlay, which also makes its player; it is not the host), and
# the host hears of the new player (OnPlayerJoin) and receives the text the
# guest sends to every player (OnPlayerMessage, with the sender). Playing
# over the network is asked for once per address; here the test's answer
# agrees (nobody could answer otherwise).
app=$(own play.yobj)
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
sed -i "s|ADDRESS|127.0.0.1:$port|" "$app"
WYM_DIALOG_ANSWER=0 WYM_TIMEOUT_MS=20000 run 0 "$app"
p="$out/play.txt"
expect_written "$p" 'host_protocol:String="True";'
expect_written "$p" 'hosting:String="True";'
expect_written "$p" 'host_server:String="True";'
expect_written "$p" 'host_joined:String="True";'
expect_written "$p" 'guest_protocol:String="True";'
expect_written "$p" 'sessions:String="Table ";'
expect_written "$p" 'guest_joined:String="True";'
expect_written "$p" 'guest_server:String="False";'
expect_written "$p" 'sent:String="True";'
expect_written "$p" "join Ann; "
expect_written "$p" "message hi from Ann; "
