# The kernel's scripts: the children's enter blocks run before their
# parent's; an object made by Create runs its enter block before Create
# returns; a statement of an enter block that fails (a division by 0) is
# reported (a run-time report: status 1 at the end) and the remaining
# statements still run; a step stops at once at Quit(); at the end the
# exit blocks run, children before their parent, the last child first.
app=$(own scripts.yobj)
run 1 "$app"
expect_text "Run-time Script Exception Report"
[ -f "$out/scripts.txt" ] || fail "the application wrote no scripts.txt"
cat > "$out/want.txt" <<'TEXT'
first entered
second entered
greeter sample entered
application entered
greeter made entered
made greeted 1
after the failing statement 7
greeter made left
greeter sample left
second left
first left
application left
TEXT
diff "$out/want.txt" "$out/scripts.txt" >"$out/diff.txt" || fail "scripts.txt differs: $(cat "$out/diff.txt")"
