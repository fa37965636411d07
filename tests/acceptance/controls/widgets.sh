# A button starts off (state 0) without a shape ("NoShape"); Press raises
# OnButtonPress and turns a push button on, Release raises OnButtonRelease
# and turns it off again; SetState switches a toggle button on and off. A
# text input starts without text, and SetText gives it the text that GetTextInput
# answers. Headless, a message box is printed to standard error and
# answered at once with its first button.
app=$(own widgets.yobj)
run 0 "$app"
w="$out/widgets.txt"
expect_written "$w" 'state:String="0";'
expect_written "$w" 'shape:String="NoShape";'
expect_written "$w" 'events:String="press release ";'
expect_written "$w" 'after_press:String="1";'
expect_written "$w" 'after_release:String="0";'
expect_written "$w" 'toggle:String="1 0";'
expect_written "$w" 'text:String="hello there";'
# An input that was never given a text answers none.
expect_written "$w" 'empty:String;'
expect_written "$w" 'answer:Int=0;'
expect_text "Nobody reads this"
