# With NoEscQuit in the application's app_style, Escape does not close its
# window: OnEscape hears the key and the window stays until "q" quits.
# The keys come through XTest.
[ "$mode" = x11 ] || return 0
app=$(own escape_kept.yobj)
log="$(dirname "$app")/escape.txt"
keys_until_end "$app" Kept Escape Escape q
got=$(tr '\n' ',' < "$log" 2>&1)
[ "$got" = "escape,escape,q," ] || fail "the keys gave $got, not escape,escape,q,"
