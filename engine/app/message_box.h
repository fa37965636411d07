// Message boxes of the engine: a modal message dialogue over the
// application's window. Without a window to show it over (no application
// window yet, the headless back end) or with the WYM_DIALOG_ANSWER test hook
// set, the caption and text go to standard error and the box answers at
// once.
#pragma once

#include "engine/platform/message_dialogue.h"

enum class MessageIcon { None, Information, Warning, Error, Question };

// `buttons` lists the button labels separated by ',' (none: "OK"). Answers
// the index of the chosen button: the WYM_DIALOG_ANSWER test hook when it
// is set; when no dialogue can be shown the `refusal` button of a question
// that would change something, else the first; otherwise the button the
// user chose (-1 when the box was closed otherwise).
int ShowMessageBox(const char* text, const char* caption, MessageIcon icon, const char* buttons = nullptr,
                   int refusal = kInformingQuestion, MessageText kind = MessageText::kPlain);

// The application's translated text of `name` (its native "message" page),
// else `name` itself, as a message over `owner` (null: the main window).
// Answers the index of the chosen label, -1 when the dialogue closed
// otherwise; unattended, a question of several labels answers its last one
// (the refusal).
int StartTransMessageDialogue(const char* name, const char* title, const char* buttons, DrawingComposite* owner);
