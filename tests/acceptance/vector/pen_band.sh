# The pen band of a shape takes hits: a point counts when it lies within
# the pick tolerance of the outline's edges, the tolerance raised to half
# the pen's width plus one scale unit (here 1 + 1 = 2 pixels). So every
# edge of a square drawn with a 2-pixel pen is hit on it and one pixel
# outside it, whatever its side.
WYM_TIMEOUT_MS=30000 run 0 "$(own pen_band.yobj)"
for edge in left right top bottom left-1 right+1 top-1 bottom+1; do
  expect_written "$out/band.txt" "$edge True"
done
