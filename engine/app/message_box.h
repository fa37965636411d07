// Message boxes of the engine. Until a window system shows them, a message
// box prints its caption and text to standard error and answers at once.
#pragma once

enum class MessageIcon { None, Information, Warning, Error, Question };

// Answers the index of the chosen button: the WYM_DIALOG_ANSWER test hook
// when it is set, else 0 (the first button).
int ShowMessageBox(const char* text, const char* caption, MessageIcon icon);
