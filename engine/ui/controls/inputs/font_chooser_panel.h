// FontChooserPanel: the panel a font drop list opens. From top to bottom:
// a sample of the touched font, the list of font categories, the fonts of
// the chosen category, "apply" and "cancel", the buttons that remove a font
// from a category or a whole category, and a frame to add the chosen font
// to a category or make a new one. The user's categories, their fonts and
// the fonts chosen last are persistent memos of the group "font".
#pragma once

#include <string>
#include <vector>

#include "engine/ui/containers/frame/frame.h"

class ButtonText;
class DropList;
class FontDropList;
class Label;

class FontChooserPanel : public Frame {
 public:
  explicit FontChooserPanel(NamedObject* parent);

  void Initialize() override;
  int ActionNotify(NamedObject* source, unsigned short code, void* data) override;
  bool ConfigureChildren(void* arg) override;

  // Makes the parts and starts from the drop list's font and category.
  virtual void Build(FontDropList* owner);

  // The sample label shows the font's text in that font.
  void UpdateSample(NamedDrawingObject* item);
  void SelectCategory(const std::string& name);
  void AddCategory(const std::string& name);
  bool RemoveCategory();
  // The drop list lets go of the panel, which may still be on the stack.
  void ForgetOwner() { owner_ = nullptr; }
  std::string ShownCategory();
  std::string ChosenFont();

  Frame* sample_frame = nullptr;
  Label* sample = nullptr;
  DropList* categories = nullptr;
  Frame* fonts = nullptr;
  ButtonText* apply = nullptr;
  ButtonText* cancel = nullptr;
  ButtonText* remove_font = nullptr;
  ButtonText* remove_group = nullptr;
  Frame* adding = nullptr;
  DropList* add_categories = nullptr;
  ButtonText* add_font = nullptr;
  ButtonText* add_group = nullptr;

 private:
  // Mode 1: the top list, the built-in categories first entered in the
  // memo; mode 2: the add frame's list, the user's categories only.
  void FillCategoryList(DropList* list, int mode);
  void FillFontList(const std::string& category, const std::string& current);
  void AddFontItem(const std::string& name);
  void EnableRemoveButtons(const std::string& category);
  void TellOwner(unsigned short code);
  ButtonText* MakeButton(NamedObject* parent, const char* text, const char* info, float x, float y, float w);
  DropList* MakeCategoryList(NamedObject* parent, float x, float y, float w, bool readOnly);

  FontDropList* owner_ = nullptr;
  bool built_ = false;
};

// The entries of the persistent memo of the group "font" of that name,
// most recent first; and an item put first in it.
std::vector<std::string> FontMemo(const std::string& name, NamedObject* owner);
void AddToFontMemo(const std::string& name, const std::string& item, NamedObject* owner);
// The text that shows a font of that character-set kind; "AaBbCc" for
// every kind without a sample of its own.
std::string FontSampleText(unsigned kind);
// Whether a user may make or remove a category of that name: none that is
// blank, begins with "All" or is "Recent".
bool IsUserCategory(const std::string& name);
// The fonts that head an "All" list: the current one (else the first
// recent one, else "Arial") and up to five more recent ones, where the
// first three missing ones are stood in for.
std::vector<std::string> LeadingFonts(const std::string& current, const std::vector<std::string>& recent);
