# Child windows stack in the order they were opened, the last on top;
# LowerWindow puts a child window under its siblings, RaiseWindow on top
# of them; CloseWindow takes a child window away and its parent's
# background shows where it was. The point (120, 90) lies in both windows.
start_player stacking.yobj
shown "Stacked windows"
# Keys go to the window under the pointer: keep it off the child windows.
input move "Stacked windows" 280 190
wait_colour "Stacked windows" 120 90 "255 0 255"
wait_colour "Stacked windows" 30 30 "0 255 255"
input key "Stacked windows" l
wait_colour "Stacked windows" 120 90 "0 255 255"
input key "Stacked windows" r
wait_colour "Stacked windows" 120 90 "255 0 255"
input key "Stacked windows" h
wait_colour "Stacked windows" 30 30 "50 50 50"
wait_colour "Stacked windows" 120 90 "255 0 255"
input key "Stacked windows" q
finish 0
