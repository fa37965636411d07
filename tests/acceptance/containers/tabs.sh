# A tabbed frame shows its first page until ActiveTab shows another: the
# old page hears OnHide, the frame OnTabDeactive with the old page and
# then OnTabActive with the new one, and the new page OnShow once placed;
# showing the page already shown raises nothing. DisableTab answers True
# for a page and False for a drawable that has no tab. The page area below
# the tabs shows the active page's colour.
app=$(own tabs.yobj)
mkdir -p "$out/shots"
WYM_HEADLESS_SHOTS="$out/shots" "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
status=$?
[ "$status" = 0 ] || fail "wym exited with $status: $(cat "$out/stderr.txt")"
want=$'first red\nhide red\ndeactive red\nactive green\nshow green\nnow green\nagain green\nblue has a tab: True\nloose has a tab: False'
got=$(cat "$(dirname "$app")/tabs.txt" 2>&1)
[ "$got" = "$want" ] || fail "the tabs went $got, not $want"
got=$(shot_colours "$out/shots/Pages.ppm" 100 100  20 140  180 140 | tr '\n' '|')
want="0 255 0|0 255 0|0 255 0|"
[ "$got" = "$want" ] || fail "the page area shows $got, not $want"
