# A player started without a file looks beside itself for a file named like
# the player, cut at the first dot of its name: "<name>.yexe" first, then
# "<name>.yobj". With neither there it runs nothing and exits with 2. A
# command line of blanks only is no file.
# The player is copied under the name "show.demo" into a folder of its own,
# its engine library beside it as the installed player has it.
real=$(readlink -f "$wym")
mkdir -p "$out/kit/bin"
ln -s "$(dirname "$real")/../lib" "$out/kit/lib"
cp "$real" "$out/kit/bin/show.demo"
player="$out/kit/bin/show.demo"
cd "$out"
# Nothing beside it.
"$player" >"$out/none.stdout" 2>"$out/none.stderr"
got=$?
[ "$got" -eq 2 ] || fail "with no file beside the player: exit status $got, expected 2"
# show.yobj beside it runs.
cp "$fixtures/show.yobj" "$out/kit/bin/show.yobj"
"$player" >"$out/yobj.stdout" 2>"$out/yobj.stderr"
got=$?
[ "$got" -eq 0 ] || fail "with show.yobj beside the player: exit status $got, expected 0: $(cat "$out/yobj.stderr")"
[ "$(cat "$out/kit/bin/shown.txt" 2>/dev/null)" = shown ] || fail "show.yobj did not run"
# A command line of blanks only counts as none.
rm -f "$out/kit/bin/shown.txt"
"$player" "   " >"$out/blank.stdout" 2>"$out/blank.stderr"
got=$?
[ "$got" -eq 0 ] || fail "with a blank argument: exit status $got, expected 0: $(cat "$out/blank.stderr")"
[ "$(cat "$out/kit/bin/shown.txt" 2>/dev/null)" = shown ] || fail "with a blank argument show.yobj did not run"
# show.yexe goes first: a damaged one fails the start, naming it.
rm -f "$out/kit/bin/shown.txt"
printf 'not a compiled application\n' >"$out/kit/bin/show.yexe"
"$player" >"$out/yexe.stdout" 2>"$out/yexe.stderr"
got=$?
[ "$got" -eq 1 ] || fail "with a damaged show.yexe beside show.yobj: exit status $got, expected 1"
[ ! -e "$out/kit/bin/shown.txt" ] || fail "show.yobj ran although show.yexe lies beside it"
grep -q "show.yexe" "$out/yexe.stderr" || fail "standard error does not name show.yexe: $(cat "$out/yexe.stderr")"
