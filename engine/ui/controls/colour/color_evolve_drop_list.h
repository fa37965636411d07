// ColorEvolveDropList (script class "ColorEvolveDropList"): a colour drop
// list that edits a gradient, colours with the lengths of the segments
// between them. Its head shows the gradient; its panel puts a gradient
// editor above the recent palette, and the colour pad and the palette
// colour the editor's selected stop.
#pragma once

#include "engine/ui/controls/colour/color_drop_list.h"

class ColorSpectrumSlider;
class Gradient;

class ColorEvolveDropList : public ColorDropList {
 public:
  ColorEvolveDropList(unsigned long classId, const char* name, NamedObject* parent);

  void BuildPanel(float top, float& width) override;
  // The editor's first selected stop.
  virtual ColorBox* SelectedColorBox();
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

  ColorSpectrumSlider* Editor() const { return editor_; }
  Gradient* HeadGradient() const { return gradient_; }

  void* colors = nullptr;        // owned "ColorStream" block
  void* distribution = nullptr;  // owned "Floats" block

 protected:
  void PanelGone() override { editor_ = nullptr; }

 private:
  // Takes the blocks (owned from now on); the head gradient shows copies.
  void ReplaceGradient(void* colourBlock, void* lengthBlock);
  void ShowInPad(ColorBox* stop);

  Gradient* gradient_ = nullptr;             // a child of the list
  ColorSpectrumSlider* editor_ = nullptr;    // a child of the panel
};

// Registers "ColorEvolveDropList" on "ColorDropList"; once.
void InitializeColorEvolveDropListClass();
