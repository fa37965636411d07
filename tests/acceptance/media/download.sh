# A picture named by its "http://" address is fetched by the engine's own
# HTTP client into the downloads folder ("Corlund Downloads" of the cache
# folder), below a folder of the host, at the address's path, and shown
# from there. The download raises OnDownloadStart (the site, no path, the
# file's path on the site), OnDownloading after each block written (the
# size the server announced, the bytes written so far) and
# OnDownloadFinish (True). A copy already fetched is used again without
# the server and without events. The request is asked for: here the
# test's answer agrees (nobody could answer otherwise).
app=$(own download.yobj)
mkdir -p "$out/site/pictures"
convert -size 30x20 xc:'rgb(0,200,100)' -define png:exclude-chunk=bKGD "$out/site/pictures/pic.png"
size=$(stat -c %s "$out/site/pictures/pic.png")
export XDG_CACHE_HOME="$out/cache"
"$HTTP_FILES" "$out/site" > "$out/server.txt" &
server=$!
for _ in $(seq 50); do [ -s "$out/server.txt" ] && break; sleep 0.1; done
address=$(head -n 1 "$out/server.txt")
case $address in http://127.0.0.1:*) ;; *) fail "no server address: $(cat "$out/server.txt")" ;; esac
sed -i "s|ADDRESS|$address|" "$app"
WYM_DIALOG_ANSWER=0 run 0 "$app"
kill $server 2>/dev/null
expect_written "$out/download.txt" "said:String=\"start $address [] /pictures/pic.png; progress $size $size; finish True; width 30\";"
copy=$(find "$out/cache/Corlund Downloads" -path '*/pictures/pic.png' 2>/dev/null | head -n 1)
[ -n "$copy" ] || fail "no copy in the downloads folder: $(find "$out/cache" 2>/dev/null)"
cmp -s "$copy" "$out/site/pictures/pic.png" || fail "the downloaded copy differs from the server's file"
case ${copy#"$out/cache/Corlund Downloads/"} in 127.0.0.1*/pictures/pic.png) ;; *) fail "the copy lies at $copy" ;; esac
# Again, with the server gone: the copy serves (the question is asked and
# agreed to as before).
WYM_DIALOG_ANSWER=0 run 0 "$app"
expect_written "$out/download.txt" 'said:String="width 30";'
