# A release reaches the drawable under the pointer where the button is let
# go: a drag from the left pad to the right one gives "left pressed" and
# "right released" (the pressed pad may hear it too when a drag was armed:
# not checked); a click on the right pad gives it both.
start_player release.yobj
shown "Press and release"
input drag "Press and release" 60 60 230 60
input click "Press and release" 230 60
input move "Press and release" 150 110
input key "Press and release" q
finish 0
grep -vx 'left released' "$out/release.txt" >"$out/seen.txt"
printf 'left pressed\nright released\nright pressed\nright released\n' >"$out/want.txt"
diff "$out/want.txt" "$out/seen.txt" >"$out/diff.txt" || fail "release.txt differs: $(cat "$out/diff.txt")"
