# Persistent values: GetRegistry answers its fallback for a value never
# set (also of a group never used) and, in a later run, what SetRegistry
# kept in an earlier one; a text with double quotes survives.
export XDG_DATA_HOME="$out/data" XDG_CONFIG_HOME="$out/config"
app=$(own persist.yobj)
run 0 "$app"
expect_written "$out/persist.txt" 'runs:String="none";'
expect_written "$out/persist.txt" 'never:String="fallback";'
expect_written "$out/persist.txt" 'shared:String="a \"quoted\" text";'
run 0 "$app"
expect_written "$out/persist.txt" 'runs:String="1";'
run 0 "$app"
expect_written "$out/persist.txt" 'runs:String="2";'
expect_written "$out/persist.txt" 'never:String="fallback";'
