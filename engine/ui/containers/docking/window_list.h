// The content of the "Document Windows" dialogue of a workspace: a list of
// its work sheets by document name, with buttons that activate, save or
// close the chosen sheet and one that closes the dialogue.
#pragma once

#include <utility>
#include <vector>

#include "engine/ui/containers/frame/frame.h"

class VWorkspace;
class WorkSheet;

class WindowListFrame : public Frame {
 public:
  WindowListFrame(unsigned long classId, const char* name, NamedObject* parent);

  void Initialize() override;
  // The presses of the four buttons.
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;

  NamedDrawingObject* okay_button = nullptr;
  NamedDrawingObject* save_button = nullptr;
  NamedDrawingObject* close_button = nullptr;
  NamedDrawingObject* activate_button = nullptr;
  VWorkspace* workspace = nullptr;
  Frame* list = nullptr;

 private:
  void BuildContent();
  NamedDrawingObject* MakeButton(Frame* column, const char* text, float y);
  // The first selected item and its sheet; nulls without a selection.
  std::pair<NamedDrawingObject*, WorkSheet*> Chosen();
  void CloseChosen();
  void CloseDialogue();
  // Each item with the sheet it stands for.
  std::vector<std::pair<NamedDrawingObject*, WorkSheet*>> items_;
};
