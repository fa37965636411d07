// The engine's message dialogue: a modal AppDialogue showing a text with a
// row of buttons, and the safe forming of a message from a text and its
// supplements.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

class DrawingComposite;

// The longest message text a dialogue shows (the size of the context's
// text buffer, less its terminating zero).
constexpr size_t kMaxMessageText = 4095;

// `text` with each "%s" taken by the next supplement and "%%" by "%";
// every other character stays literal, and the result is cut to
// kMaxMessageText. The text is never used as a printf format.
std::string FormMessageText(std::string_view text, std::span<const std::string_view> supplements);

// The labels of a button list: split at ',', ';', newlines and form feeds,
// blanks after a separator skipped, empty items left out.
std::vector<std::string> SplitButtonLabels(const char* buttons);

// The refusal of a question that only informs: unattended, it answers its
// first button.
constexpr int kInformingQuestion = -1;

// The refusal of a question with these labels: the last of several; a
// single label only informs.
int QuestionRefusal(const char* buttons);

// The window a message shows over: `owner`, else the main window (the
// application object); null when there is neither.
DrawingComposite* MessageOwner(DrawingComposite* owner);

// How a message's text is shown: as hypertext markup (read as data:
// passive objects only), or as plain text whose '<', '>' and '&' show as
// themselves and whose newlines break the line.
enum class MessageText { kPlain, kMarkup };

// Shows a modal message dialogue over `owner`: the controls' message
// dialogue (the text read as hypertext markup, as data) when that module is
// registered, else a plain panel, which shows the text as written; `buttons` lists the button labels
// separated by ',' (the panel also takes '|'; none: "OK"); `enterAct` is the number of
// the button Enter presses. Answers the number of the chosen button, -1
// when the dialogue closed otherwise. With the WYM_DIALOG_ANSWER test hook
// set, or without a display, no dialogue opens: the text goes to standard
// error and the hook's button is the answer; without the hook nobody can
// answer, and a question that would change or send something answers its
// `refusal` button (No, Cancel), one that only informs its first button.
// With `disable` the dialogue carries the box that stops the message from
// showing again, and 1 is stored there when the user ticked it, else 0
// (always 0 unattended or without the controls' dialogue).
int StartMessageDialogue(const char* text, const char* caption, const char* buttons, DrawingComposite* owner,
                         int enterAct, int refusal = kInformingQuestion, MessageText kind = MessageText::kPlain,
                         unsigned char* disable = nullptr);

// True when no one can answer a message over `owner`: the test hook
// answers it, or there is no window to show it in (see above).
bool MessageAnsweredUnattended(DrawingComposite* owner, int refusal = kInformingQuestion);
