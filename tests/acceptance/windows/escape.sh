# Escape on the application's window closes it unless its app_style has
# NoEscQuit: OnWindowDestroy is asked first and keeps the window open by
# answering 0; once it answers 1 the window closes and the application
# ends by itself. The keys come through XTest.
[ "$mode" = x11 ] || return 0
app=$(own escape.yobj)
log="$(dirname "$app")/escape.txt"
keys_until_end "$app" Guard Escape Escape
got=$(tr '\n' ',' < "$log" 2>&1)
[ "$got" = "asked 1,asked 2," ] || fail "the keys gave $got, not asked 1,asked 2,"
