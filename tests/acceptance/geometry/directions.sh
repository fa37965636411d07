# TransformVector2D answers an XY (lengths, written in pixels, 96 to the
# inch): a translation leaves the direction (1, 2) as it is.
app=$(own directions.yobj)
run 0 "$app"
expect_written "$out/directions.txt" "(96 pixel,192 pixel)"
