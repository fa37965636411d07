// PackagePathDialogue: the dialogue that asks where a package will be
// unpacked. "Okay" (or Enter) closes it with the typed path, "Cancel" (or
// Esc) without one.
#pragma once

#include <optional>
#include <string>

#include "engine/platform/app_dialogue.h"

class ButtonText;
class TextLine;

class PackagePathDialogue : public AppDialogue {
 public:
  explicit PackagePathDialogue(NamedObject* parent);

  void Initialize() override;
  int ActionNotify(NamedObject* from, unsigned short kind, void* data) override;

  TextLine* input = nullptr;

 private:
  void Close(CloseReason reason);

  NamedDrawingObject* content_ = nullptr;
  ButtonText* okay_ = nullptr;
  ButtonText* cancel_ = nullptr;
};

// The text of the dialogue's input; none when it is empty.
std::optional<std::string> GetInputDialogueText(PackagePathDialogue* dialogue);

// Asks over the window of `object` (else the main window) where the package
// will be unpacked, the input starting with `proposal`: the path given with
// "Okay", none otherwise.
std::optional<std::string> StartPackagePathDialogue(NamedDrawingObject* object, const std::string& proposal);
