# Where a window stands: without win_x and win_y a window of w x h pixels
# opens at ((1024 - w) / 2, (768 - h) / 2) of a 1024 x 768 screen (362, 284
# for 300 x 200); MoveWindow(x, y) moves it and keeps its size;
# ResizeWindow(w, h) sizes it and keeps its place; the new area shows the
# background colour. (Without a window manager, which would place
# windows itself.)
start_player placement.yobj
# wait_geometry <want>: until the window stands so.
wait_geometry() {
  local now=""
  for _ in $(seq 100); do
    now=$(probe window "Placed window" 2>/dev/null | head -n 1)
    [ "$now" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the window stands at \"$now\", not \"$1\""
}
shown "Placed window"
wait_geometry "362 284 300 200"
input key "Placed window" m
wait_geometry "100 50 300 200"
input key "Placed window" r
wait_geometry "100 50 400 100"
wait_colour "Placed window" 390 90 "0 120 0"
input key "Placed window" q
finish 0
