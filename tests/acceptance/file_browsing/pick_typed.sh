# The engine's file dialogue opens over the window with the caller's title;
# its name field has the keyboard: a name typed there and Enter confirm
# the file of the current folder, which the dialogue answers with its
# path; Esc cancels the second one, and it answers no path.
source "$fixtures/picking.sh"
for k in s k y period p n g; do input key "Choose a picture" "$k"; done
input key "Choose a picture" Return
input gone "Choose a picture" || fail "Enter left the file dialogue open"
cancel_second_and_check
