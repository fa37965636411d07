// The engine's message dialogue: a fixed frame with the message, read as
// hypertext data, above a row of MessageButtons made from a list of
// labels, and optionally the box that stops the message from showing
// again. MessageButton is a ButtonText that closes its dialogue (close
// reason "Okay") when it is released after a press or its accelerator is
// pressed; the caller learns the answer from the button's name.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/message_dialogue.h"
#include "engine/ui/controls/buttons/button_text.h"

class AppDialogue;
class DrawingComposite;

// The dialogue style bit of the engine's built-in dialogues.
constexpr unsigned long kBuiltInDialogueStyle = 0x100000;

class MessageButton : public ButtonText {
 public:
  MessageButton(const char* name, NamedObject* parent, AppDialogue* dialogue);

  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  void AcceleratorKey(NamedObject* source) override;

 private:
  void CloseDialogue();

  AppDialogue* dialogue_;  // the dialogue the button stands in
};

// A message dialogue made and laid out but not opened.
struct MessageDialogue {
  AppDialogue* dialogue = nullptr;  // null when it could not be made
  std::vector<std::string> labels;
  bool hasCancel = false;
};

// Makes the message dialogue under `owner` (null: the main window): the
// message is loaded into the hypertext "msg" as data, never compiled; with
// `withBox` the box "MsgDisable" stands before the buttons.
MessageDialogue BuildMessageDialogue(const char* message, const char* title, const char* buttons,
                                     DrawingComposite* owner, bool withBox, int defaultButton);

// Builds the message dialogue, runs it modally over its owner and deletes
// it: the index of the label named like the button that closed it, -1 when
// it closed otherwise. With `disable` the box is shown and its state (1
// ticked, 0 not) stored there.
int RunMessageDialogue(const char* message, const char* title, const char* buttons, DrawingComposite* owner,
                       unsigned char* disable, int defaultButton);

