# A file that is not a ScriptY file cannot be loaded: the player says
# 'The specified file "<path>" is not found or it is not a ScriptY file.'
# and ends with status 1.
printf 'this is no application\n' >"$out/junk.yobj"
run 1 "$out/junk.yobj"
expect_text "The specified file \"$out/junk.yobj\" is not found or it is not a ScriptY file."
