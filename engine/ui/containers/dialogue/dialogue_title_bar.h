// The title bar that a dialogue builds for itself: a bar that moves the
// window when dragged, the application's logo, the caption (the dialogue's
// title) and a frame with the Info and close buttons, and with the style
// ShowHelpHint a blinking hint beside them. The bar and its parts draw
// themselves active or inactive with the dialogue's window.
#pragma once

#include "engine/platform/sizable.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/buttons/button_icon.h"
#include "engine/ui/controls/label/label.h"

class AppDialogue;

class DialogueTitleBar : public Frame {
 public:
  DialogueTitleBar(unsigned long classId, const char* name, NamedObject* parent);
  using Frame::DrawSelf;
  // The interface style's bar pictures, else a blue (active) or silver bar.
  void DrawSelf(XY& position, WH& size) override;
};

class DialogueCaption : public Label {
 public:
  DialogueCaption(unsigned long classId, const char* name, NamedObject* parent);
  // In the interface style's caption font.
  bool GetFontText(FontNode*& font, char* buffer, int size) override;
  using Label::DrawSelf;
  // In the interface colour of an active (1) or inactive (2) caption.
  void DrawSelf(XY& position, WH& size) override;
};

class DialogueButton : public ButtonIcon {
 public:
  DialogueButton(unsigned long classId, const char* name, NamedObject* parent);
  // The interface style's picture of the button's style index and the
  // pictures beside it (pressed or inactive below, lit above).
  BitmapSpec* GetIcon() override;
  void GetFocus() override;
  void LoseFocus() override;

  int styleIndex = 0;

 private:
  void RedrawLook();
};

// The blinking "@ClickForHelp" beside the buttons, which hides itself
// after a few blinks.
class DialogueHelpHint : public Sizable {
 public:
  DialogueHelpHint(unsigned long classId, const char* name, NamedObject* parent);
  void WhenTimerEvent(unsigned int code, void* data) override;

 private:
  int blinks_ = 0;
};

// Whether the window that shows `object` is the active one (or there is
// no window to ask).
bool DialogueWindowActive(NamedDrawingObject* object);

// Builds the title bar of a dialogue that has none.
void MakeDialogueTitleBar(AppDialogue& dialogue);
// Sizes the bar to a dialogue `width` wide and keeps the buttons at its
// right end.
void ArrangeDialogueTitleBar(AppDialogue& dialogue, float width);
// Gives the content frame of a dialogue the dialogue's border, all round.
void BorderDialogueContent(NamedDrawingObject& content);
