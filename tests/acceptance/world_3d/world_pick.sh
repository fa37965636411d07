# The world's Pick(position, filter) from a script: the window point is
# taken into the world's rectangle and every 3D child is asked; the
# nearest hit wins. Without a filter every shown child counts; with one,
# only the children whose names begin with it. A point over the
# background finds none.
WYM_TIMEOUT_MS=30000 run 0 "$(own world_pick.yobj)"
picks="$out/picks.txt"
expect_written "$picks" "middle ball"
expect_written "$picks" "right other"
expect_written "$picks" "corner none"
expect_written "$picks" "right filtered other"
expect_written "$picks" "middle filtered none"
