# File selectors: numbered files loaded into a target in order and at
# random without repeats, and what a selector without a count file or
# without a target loads (nothing). A step that loads nothing leaves the
# target's page and no current number (-1).
app=$(own selector.yobj)
cp -r "$fixtures/show" "$out/show"
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
got=$?
[ "$got" -eq 0 ] || fail "exit status $got, expected 0: $(cat "$out/stderr.txt")"
f="$out/selector.txt"
[ "$(sed -n 1p "$f")" = "count before 0" ] || fail "$(sed -n 1p "$f")"
[ "$(sed -n 2p "$f")" = "in order True:1:1 True:2:2 True:3:3 False:3:-1 True:1:1 3" ] || fail "$(sed -n 2p "$f")"
# At random: three loads of three different pages, then nothing.
line=$(sed -n 's/^shuffled //p' "$f")
set -- $line
pages=$(for s in $1 $2 $3; do echo "$s" | cut -d: -f2; done | sort | tr -d '\n')
[ "$pages" = 123 ] && [ "${1%%:*} ${2%%:*} ${3%%:*}" = "True True True" ] || fail "shuffled: $line"
[ "${4%%:*}" = False ] || fail "a fourth shuffled step without repeats loaded: $line"
[ "$(sed -n 4p "$f")" = "no count False 0" ] || fail "$(sed -n 4p "$f")"
[ "$(sed -n 5p "$f")" = "no target False" ] || fail "$(sed -n 5p "$f")"
