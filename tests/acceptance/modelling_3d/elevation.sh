# Elevation of a walk-through world: starts at 0; a script's 1.5 rad is
# refused (the value stays), 1.4 rad is taken, -1.5 rad is refused.
app=$(own elevation.yobj)
run 0 "$app"
expect_written "$out/elevation.txt" 'values:String="0 0 80.21 80.21";'
