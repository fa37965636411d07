// The message dialogues whose text is the application's tool text of a name
// (its "message" page), else one the caller gives: tool questions,
// warnings and first-time hints. A text's "%s" take the caller's arguments,
// which are data: their '<', '>' and '&' show as written. Nothing else in a
// text is a format, and no text is ever handed to printf.
#pragma once

class DrawingComposite;

// The title of warnings.
constexpr char kWarningTitle[] = "@Warning";

// A question with the tool text of `name`, else `format` (-1 when there is
// neither); with `first` the text's "%s" take first and then second. The
// owner defaults to the main window. Answers the index of the chosen label,
// -1 when the dialogue closed otherwise; unattended, a question of several
// labels answers its last one (the refusal).
int StartToolMessageDialogue2(const char* name, const char* title, const char* buttons, const char* first,
                              const char* second, const char* format, DrawingComposite* owner);

// A warning ("@Warning", "Okay") with the tool text of `name`, else
// `format`, its "%s" taking `arg` when given; nothing without either text.
void StartWarningMessage(const char* name, const char* arg, const char* format, DrawingComposite* owner);

// The tool text of `name` (else `name` itself) with the single button
// "Okay" and the box that stops it from showing again: 1 when the user
// ticked the box, else 0.
unsigned char StartFirstTimeMessageDialogue(const char* name, const char* title, DrawingComposite* owner);

// Shows the first-time hint of `name` unless the registry value "settings" /
// "FirstTimeMsg" / `key` is there and does not begin with "1"; then keeps
// "0" when the box was ticked, else "1". The title defaults to "@ToolTip".
void DisplayFirstTimeMessage(const char* name, const char* key, const char* title, DrawingComposite* owner);
