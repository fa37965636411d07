// ColorListDropList (script class "ColorListDropList"): a colour drop list
// that edits a list of colours. Its head shows the colours as a strip; its
// panel puts the list's colours above the recent palette, and the colour
// pad edits the colour chosen among them.
#pragma once

#include "engine/ui/controls/colour/color_drop_list.h"

class ColorListBox;

class ColorListDropList : public ColorDropList {
 public:
  ColorListDropList(unsigned long classId, const char* name, NamedObject* parent);

  void BuildPanel(float top, float& width) override;
  void ResetHeadText() override;

  void Initialize() override;
  void BeforeChildClearance() override;
  void Clearance() override;
  bool ConfigureChildren(void* arg) override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& position, WH& size) override;
  int ActionNotify(NamedObject* source, unsigned short code, void* data) override;
  void WhenAttributeChanged(void* member) override;
  char* GetRegiterString() override;
  void SetRegiterString(const char* value, unsigned char redraw) override;

  PaletteDisplay* ListPalette() const { return list_palette_; }
  ColorListBox* Strip() const { return strip_; }

  void* colors = nullptr;  // owned "ColorStream" block

 protected:
  void PanelGone() override { list_palette_ = nullptr; }

 private:
  void ReplaceColors(void* block);
  ColorBox* CurrentListColour() const;

  ColorListBox* strip_ = nullptr;             // a child of the list
  PaletteDisplay* list_palette_ = nullptr;    // a child of the panel
};

// Registers "ColorListDropList" on "ColorDropList"; once.
void InitializeColorListDropListClass();
