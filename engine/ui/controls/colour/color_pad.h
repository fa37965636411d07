// ColorPad (script class "ColorPad"): a compact colour editor. Number inputs
// for red, green and blue (and alpha when asked), a colour field and eight
// buttons choosing the field's mode. It edits the colour of an output
// swatch: every change goes to the swatch at once and is reported on the
// swatch's behalf.
#pragma once

#include <cstdint>

#include "engine/platform/draw/color.h"
#include "engine/ui/containers/frame/frame.h"

class ColorBox;
class ColorInput;
class DrawingButton;
class ImagePickFrame;
class ImageStruct;
class UpDownInput;

class ColorPad : public Frame {
 public:
  ColorPad(unsigned long classId, const char* name, NamedObject* parent);

  // Follows another swatch (none: the pad reports for itself); the pad
  // takes its colour.
  virtual void SetOutputBox(ColorBox* swatch, bool redraw);
  // The inputs and the field show the colour; alpha only with an alpha input.
  void SetColor(RGBA colour, bool withAlpha);
  void SetFieldMode(uint16_t mode);

  void Initialize() override;
  void BeforeChildClearance() override;
  bool ConfigureChildren(void* arg) override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& position, WH& size) override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  void WhenAttributeChanged(void* member) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;

  ColorInput* Field() const { return field_; }
  ImagePickFrame* Picker() const { return picker_; }
  UpDownInput* Input(int channel) const { return inputs_[channel]; }
  DrawingButton* ModeButton(int k) const { return mode_buttons_[k]; }

  ColorBox* color_output = nullptr;  // referenced, not owned
  RGBA color{0, 0, 0, 255};
  bool with_alpha = false;  // set by the owner before initialisation
  // Set by the owner before initialisation: a picker of this picture takes
  // the place of the field and the mode buttons.
  ImageStruct* image = nullptr;  // not owned

 private:
  UpDownInput* MakeInput(double shown);
  void MakeField();
  void MakePicker();
  void ReadInputs();
  void ShowInColor(bool redraw);
  void Push();
  void Report(unsigned short code, void* data);
  // The field or the picker chose `picked`; `clearedTurnsOpaque`: a pad
  // colour of (0, 0, 0, 0) takes alpha 255.
  void TakePicked(RGBA picked, unsigned short code, bool clearedTurnsOpaque);

  UpDownInput* inputs_[4] = {};  // red, green, blue, alpha
  ColorInput* field_ = nullptr;
  ImagePickFrame* picker_ = nullptr;
  DrawingButton* mode_buttons_[8] = {};
};
