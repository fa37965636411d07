# How the player finds and starts an application, and its exit statuses:
# 0 after the application quit; 1 when the file is missing (saying 'The
# specified file "<path>" is not found or it is not a ScriptY file.') or
# is not a ScriptY file; 2 when no file was given or found; 124 when
# WYM_TIMEOUT_MS ran out. "-p" (or "-P") at the very start is the restart
# option, also without a blank after it; the arguments are joined with
# blanks, and blanks and one pair of double quotes around the file name
# are dropped.
app=$(own hello.yobj)
ran() { [ -f "$out/hello.txt" ] || fail "$1: the application did not run"; rm -f "$out/hello.txt"; }
run 0 "$app"; ran "a file"
run 0 -p "$app"; ran "-p and a file"
run 0 -P "$app"; ran "-P and a file"
run 0 "-p$app"; ran "-p joined to the file"
run 0 "\"$app\""; ran "a quoted file"
run 0 "  $app"; ran "blanks before the file"

# A file that is not there, or is not a ScriptY file.
run 1 "$out/missing.yobj"
expect_text "The specified file \"$out/missing.yobj\" is not found or it is not a ScriptY file."
printf 'this is no application\n' >"$out/junk.yobj"
run 1 "$out/junk.yobj"
# "-p" after something else is no option: the whole line names the file.
run 1 "$app" -p

# No file given and none beside the player.
mkdir -p "$out/bin"
ln "$wym" "$out/bin/show.demo" 2>/dev/null || cp "$wym" "$out/bin/show.demo"
run 2
run 2 "   "
# A player beside an application named like the player (cut at its first
# dot) starts it.
cp "$fixtures/hello.yobj" "$out/bin/show.yobj"
(cd "$out" && "$out/bin/show.demo" >"$out/stdout.txt" 2>"$out/stderr.txt") || fail "the player beside show.yobj ended with $?"
[ -f "$out/bin/hello.txt" ] || fail "the player did not start show.yobj beside it"

# An application that never quits is ended by WYM_TIMEOUT_MS.
idle=$(own idle.yobj)
WYM_TIMEOUT_MS=300 run 124 "$idle"

# A command line that starts with "Application Data" starts in the user's
# application data folder ($XDG_DATA_HOME), given as one argument or as
# words that the player joins with blanks.
mkdir -p "$out/data"
cp "$fixtures/hello.yobj" "$out/data/hello.yobj"
XDG_DATA_HOME="$out/data" run 0 "Application Data/hello.yobj"
[ -f "$out/data/hello.txt" ] || fail "\"Application Data/hello.yobj\" did not start the application there"
rm -f "$out/data/hello.txt"
XDG_DATA_HOME="$out/data" run 0 Application Data/hello.yobj
[ -f "$out/data/hello.txt" ] || fail "Application Data/hello.yobj as three words did not start the application there"
