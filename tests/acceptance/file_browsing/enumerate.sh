# A file enumerator lists the files of its folder that match its filter
# (here the three PNG files, not the text file), counts those it has read
# (all three once it has walked the folder), steps from
# the first file to the next ones; the last file raises OnLastFile, and a
# step past it answers nothing and raises OnAllFilesListed; with the style
# Loop the step past the last file starts at the first again. A file the
# folder does not hold has the index -1.
app=$(own enumerate.yobj)
mkdir -p "$out/pictures"
for n in a b c; do convert -size 4x4 xc:white "$out/pictures/$n.png"; done
echo text > "$out/pictures/notes.txt"
run 0 "$app"
w="$out/walk.txt"
expect_written "$w" "count:Int=3;"
expect_written "$w" 'after_end:String="none";'
expect_written "$w" "missing_index:Int=-1;"
names=$(sed -n 's/.*names:String="\(.*\)";/\1/p' "$w" | head -n 1)
[ "$(echo "$names" | tr ' ' '\n' | sort | xargs)" = "a.png b.png c.png" ] || fail "the walk met $names"
# The last of the three raised OnLastFile; the step past it OnAllFilesListed.
expect_written "$w" 'events:String="last all ";'
round=$(sed -n 's/.*round_names:String="\(.*\)";/\1/p' "$w")
set -- $round
[ $# -eq 4 ] && [ "$1" = "$4" ] && [ "$1" != "$2" ] && [ "$2" != "$3" ] || fail "the looping walk met $round"
