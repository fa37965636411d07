# The engine's file dialogue opens over the window with the caller's title
# and lists the pictures of the folder it starts in; a double click on a
# file confirms it, and the dialogue answers its path; Esc cancels it, and
# it answers no path.
source "$fixtures/picking.sh"
input click "Choose a picture" 290 165 1 2
input gone "Choose a picture" || fail "the double click left the file dialogue open"
cancel_second_and_check
