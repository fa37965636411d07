# Elevation of a walk-through world: starts at 0; a script's 1.5 is
# refused (the value stays), 1.4 is taken, -1.5 is refused.
app=$(own elevation.yobj)
run 0 "$app"
expect_written "$out/elevation.txt" 'values:String="0 0 1.4 1.4";'
