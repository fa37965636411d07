# The methods every object has, and a MapDictionary's keys: what each
# answers, and the class file SaveToClass writes with an extension.
app=$(own object_methods.yobj)
"$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
got=$?
[ "$got" -eq 0 ] || fail "exit status $got, expected 0: $(cat "$out/stderr.txt")"
expected='rename 0 -1 c 1 d
path b a none 2
status -1
read 12 34
clone copy shelf 12 3 Methods
map two True 2
saved item'
[ "$(cat "$out/methods.txt")" = "$expected" ] || fail "methods.txt holds: $(cat "$out/methods.txt")"
[ -f "$out/Priced.ycls" ] || fail "SaveToClass with the extension ycls wrote no Priced.ycls: $(ls "$out")"
grep -q 'price:Int=12;' "$out/Priced.ycls" || fail "Priced.ycls lacks the price: $(cat "$out/Priced.ycls")"
grep -q '^class Priced' "$out/Priced.ycls" || fail "Priced.ycls is not a class named Priced: $(cat "$out/Priced.ycls")"
[ ! -s "$out/stderr.txt" ] || fail "standard error: $(cat "$out/stderr.txt")"
